#include "framework/serialization/Decimal.h"

#include <algorithm>

#include "framework/serialization/DoubleText.h"
#include "framework/serialization/NumberText.h"

namespace KeldoGames::Serialization {

namespace {

using Coefficient = Decimal::Coefficient;

// Exact for n up to 38; a larger power would wrap around in 128 bits.
Coefficient Pow10(int n) {
    Coefficient p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

std::string ToText(Coefficient value) {
    // The loop below would give an empty text for zero.
    if (value == 0) return "0";
    std::string out;
    while (value > 0) {
        out.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// The digit string as a coefficient, or nullopt beyond 96 bits.
std::optional<Coefficient> ToCoefficient(const std::string& digits) {
    // MaxCoefficient has 29 digits. Refusing longer strings first also keeps the sum below from
    // overflowing 128 bits.
    if (digits.size() > 29) return std::nullopt;
    Coefficient value = 0;
    for (char c : digits) value = value * 10 + static_cast<Coefficient>(c - '0');
    if (value > Decimal::MaxCoefficient) return std::nullopt;
    return value;
}

// `digits` with its last `drop` digits removed, rounded half away from zero.
std::string DropDigits(const std::string& digits, std::size_t drop) {
    if (drop == 0) return digits;
    // The value is below a tenth of the last kept place, so it rounds to nothing; the caller reads
    // "" as zero. With drop equal to the size, "7" still rounds up to "1".
    if (drop > digits.size()) return "";
    std::string kept = digits.substr(0, digits.size() - drop);
    if (digits[digits.size() - drop] < '5') return kept;
    // Carries through trailing nines: 1996 without its last digit goes from 199 to 200.
    for (std::size_t i = kept.size(); i-- > 0;) {
        if (kept[i] != '9') {
            ++kept[i];
            return kept;
        }
        kept[i] = '0';
    }
    // All kept digits were nines, or none were kept, so the result grows by one digit: 999 becomes
    // 100.
    return "1" + kept;
}

}  // namespace

// Adding 1 before negating keeps the lowest int64 from overflowing: -2^63 becomes 2^63 - 1, and
// the last 1 is added in the wider type.
Decimal::Decimal(std::int64_t value)
    : _coefficient(value < 0 ? Coefficient(-(value + 1)) + 1 : Coefficient(value)), _negative(value < 0) {}

std::optional<Decimal> Decimal::FromParts(Coefficient coefficient, int scale, bool negative) {
    if (coefficient > MaxCoefficient || scale < 0 || scale > MaxScale) return std::nullopt;
    Decimal d;
    d._coefficient = coefficient;
    d._scale = scale;
    d._negative = negative;
    return d;
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    auto parsed = NumberText::Parse(text, NumberText::NumberStyle);
    if (!parsed) return std::nullopt;
    std::string digits = parsed->digits;
    std::int64_t exponent = parsed->exponent;
    if (digits.empty()) return FromParts(0, 0, parsed->negative);
    if (exponent > 0) {
        // Checked before the zeros are appended, so a huge exponent cannot build a huge string.
        if (exponent + static_cast<std::int64_t>(digits.size()) > 29) return std::nullopt;  // whole part too large
        digits.append(static_cast<std::size_t>(exponent), '0');
        exponent = 0;
    }
    std::int64_t scale = -exponent;
    // Drop as few trailing places as it takes to fit both the scale and 96 bits,
    // always rounding from the original digits (never twice).
    std::int64_t drop = std::max<std::int64_t>({0, scale - MaxScale,
                                                 static_cast<std::int64_t>(digits.size()) - 29});
    // Dropping more than scale digits would cut into the whole part.
    // 79228162514264337593543950335.5 rounds up past 96 bits after one drop, has no places left,
    // and gives nullopt.
    while (drop <= scale) {
        std::string kept = DropDigits(digits, static_cast<std::size_t>(drop));
        if (auto value = ToCoefficient(kept.empty() ? "0" : kept))
            return FromParts(*value, static_cast<int>(scale - drop), parsed->negative);
        ++drop;
    }
    return std::nullopt;
}

std::string Decimal::ToFixedString(int decimals) const {
    Coefficient value = _coefficient;
    std::string digits;
    if (_scale > decimals) {
        Coefficient divisor = Pow10(_scale - decimals);
        Coefficient rest = value % divisor;
        value /= divisor;
        // 1.005 at two places: 1005 / 10 leaves 100 and rest 5, which rounds up to 101, written
        // "1.01".
        if (rest >= divisor - rest) ++value;  // rest >= half: away from zero
        digits = ToText(value);
    } else {
        // The zeros are added as text, because multiplying the coefficient could overflow.
        digits = ToText(value) + std::string(static_cast<std::size_t>(decimals - _scale), '0');
    }
    // Leaves at least one digit before the point: 5 at two places becomes "005", then "0.05".
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    // Tests the rounded value, so -0.004 at two places is "0.00" without a sign.
    std::string out = (_negative && value != 0) ? "-" : "";
    out += digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) out += "." + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    return out;
}

double Decimal::ToDouble() const {
    // Reading a text such as "15e-1" rounds once, where converting the coefficient and then
    // dividing could round twice.
    std::string text = ToText(_coefficient) + "e-" + std::to_string(_scale);
    double value = 0;
    DoubleText::FromChars(text.data(), text.data() + text.size(), value);
    return _negative ? -value : value;
}

bool operator==(const Decimal& a, const Decimal& b) {
    // Zeros are equal whatever their signs and scales, so this comes before the sign test.
    if (a._coefficient == 0 && b._coefficient == 0) return true;
    if (a._negative != b._negative) return false;
    // Compare at the coarser scale: the finer coefficient must divide out exactly
    // (scaling the coarser one up could overflow 128 bits).
    const Decimal& fine = a._scale >= b._scale ? a : b;
    const Decimal& coarse = a._scale >= b._scale ? b : a;
    Coefficient factor = Pow10(fine._scale - coarse._scale);
    // 1.50 against 1.5: 150 divides by 10 and leaves 15, equal. 1.55 leaves a rest of 5, so it
    // differs.
    if (fine._coefficient % factor != 0) return false;
    return fine._coefficient / factor == coarse._coefficient;
}

}  // namespace KeldoGames::Serialization
