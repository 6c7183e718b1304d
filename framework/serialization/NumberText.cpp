#include "framework/serialization/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/serialization/DoubleText.h"

namespace KeldoGames::Serialization {

namespace {

// Exponents beyond this are clamped: any such number is zero or infinite anyway.
constexpr std::int64_t ExponentLimit = 1'000'000;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::optional<double> SpecialName(std::string_view text) {
    text = NumberText::Trim(text);
    bool negative = false;
    std::string_view name = text;
    if (!name.empty() && (name[0] == '-' || name[0] == '+')) {
        negative = name[0] == '-';
        name.remove_prefix(1);
    }
    if (EqualsIgnoreCase(name, "NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (EqualsIgnoreCase(name, "Infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// The parsed number as a plain "digits e exponent" text for the standard converters.
std::string ScientificText(const NumberText::Parsed& p) {
    if (p.digits.empty()) return "0";
    return p.digits + "e" + std::to_string(p.exponent);
}

template <class T>
std::optional<T> ConvertParsed(const NumberText::Parsed& p) {
    std::string text = ScientificText(p);
    T value{};
    auto [end, ec] = DoubleText::FromChars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Tiny numbers underflow to zero, huge ones overflow to infinity. The
        // digits are non-empty here, so the exponent's sign tells which.
        std::int64_t magnitude = p.exponent + static_cast<std::int64_t>(p.digits.size());
        value = magnitude > 0 ? std::numeric_limits<T>::infinity() : T(0);
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return p.negative ? -value : value;
}

// Decimal digits of |value| (no leading zeros) and the power of ten of the first,
// `precision` + 1 of them, correctly rounded.
void PrintedDigits(double value, int precision, std::string& digits, int& exponent) {
    char buffer[1100];
    auto [end, ec] =
        DoubleText::ToChars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, precision);
    (void)ec;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    std::size_t e = text.find('e');
    digits.clear();
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits.push_back(text[i]);
    exponent = std::stoi(std::string(text.substr(e + 1)));
}

// Enough digits of |value| to round it half away from zero at `keep` digits:
// the digits up to `keep` must be the exact ones. A short print is exact there
// unless its rounding carried into them, which leaves only zeros behind them;
// then the full expansion (at most 767 digits for a double) decides.
void ExactDigits(double value, std::size_t keep, std::string& digits, int& exponent) {
    PrintedDigits(value, static_cast<int>(keep) + 20, digits, exponent);
    if (digits.find_first_not_of('0', keep + 1) == std::string::npos) PrintedDigits(value, 800, digits, exponent);
}

// Rounds a digit string to `keep` digits, half away from zero. Returns true when
// a carry added a digit in front (999 -> 1000).
bool RoundDigits(std::string& digits, std::size_t keep) {
    if (keep >= digits.size()) return false;
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (!up) return false;
    for (std::size_t i = keep; i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return false;
        }
    }
    digits.insert(digits.begin(), '1');
    return true;
}

}  // namespace

std::string_view NumberText::Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<NumberText::Parsed> NumberText::Parse(std::string_view text, const Style& style) {
    Parsed out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto at = [&](std::size_t k) { return k < n ? text[k] : '\0'; };
    bool sign = false;

    // Leading white space, then at most one sign; no space between sign and digits.
    while (true) {
        char c = at(i);
        if (i < n && IsWhite(c) && style.leadingWhite && !sign) {
            ++i;
        } else if (i < n && style.leadingSign && !sign && (c == '-' || c == '+')) {
            sign = true;
            out.negative = c == '-';
            ++i;
        } else {
            break;
        }
    }

    bool anyDigit = false, point = false;
    std::int64_t fractionDigits = 0;
    while (i < n) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (!(out.digits.empty() && c == '0')) out.digits.push_back(c);
            if (point) ++fractionDigits;
        } else if (style.decimalPoint && !point && c == '.') {
            point = true;
        } else if (style.thousands && anyDigit && !point && c == ',') {
            // group separators anywhere among the integer digits
        } else {
            break;
        }
        ++i;
    }
    if (!anyDigit) return std::nullopt;

    std::int64_t exponent = 0;
    if (style.exponent && (at(i) == 'e' || at(i) == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (at(j) == '+' || at(j) == '-') {
            negativeExponent = at(j) == '-';
            ++j;
        }
        if (j < n && at(j) >= '0' && at(j) <= '9') {
            while (j < n && at(j) >= '0' && at(j) <= '9') {
                if (exponent < ExponentLimit) exponent = exponent * 10 + (at(j) - '0');
                ++j;
            }
            if (negativeExponent) exponent = -exponent;
            i = j;
        }
        // an "e" without digits is left for the trailing check to refuse
    }

    while (i < n) {
        char c = text[i];
        if (IsWhite(c) && style.trailingWhite) {
            ++i;
        } else if (style.trailingSign && !sign && (c == '-' || c == '+')) {
            sign = true;
            out.negative = c == '-';
            ++i;
        } else {
            break;
        }
    }
    // Trailing NUL characters are tolerated, as fixed-size buffers leave them.
    while (i < n && text[i] == '\0') ++i;
    if (i != n) return std::nullopt;

    // Trailing zeros of the digits only move the exponent.
    std::size_t keep = out.digits.size();
    while (keep > 0 && out.digits[keep - 1] == '0') --keep;
    std::int64_t trailingZeros = static_cast<std::int64_t>(out.digits.size() - keep);
    out.digits.resize(keep);
    out.exponent = out.digits.empty() ? 0 : exponent - fractionDigits + trailingZeros;
    return out;
}

std::optional<double> NumberText::ParseDouble(std::string_view text) {
    if (auto parsed = Parse(text, FloatStyle)) return ConvertParsed<double>(*parsed);
    return SpecialName(text);
}

std::optional<float> NumberText::ParseFloat(std::string_view text) {
    if (auto parsed = Parse(text, FloatStyle)) return ConvertParsed<float>(*parsed);
    if (auto special = SpecialName(text)) return static_cast<float>(*special);
    return std::nullopt;
}

std::string NumberText::FormatFixed(double value, int significantDigits, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    std::string digits;  // digits[0] stands at 10^exponent
    int exponent = 0;
    if (value != 0) {
        ExactDigits(value, static_cast<std::size_t>(significantDigits), digits, exponent);
        if (RoundDigits(digits, static_cast<std::size_t>(significantDigits))) ++exponent;
        // Round again at the last decimal place.
        long long cut = static_cast<long long>(exponent) + 1 + decimals;  // digits left of the cut
        if (cut < 0) {
            digits.clear();
        } else if (static_cast<std::size_t>(cut) < digits.size()) {
            if (cut == 0) {
                bool up = digits[0] >= '5';
                digits = up ? "1" : "";
                exponent = -decimals;
            } else if (RoundDigits(digits, static_cast<std::size_t>(cut))) {
                ++exponent;
            }
        }
        digits.erase(std::find_if(digits.rbegin(), digits.rend(), [](char c) { return c != '0'; }).base(),
                     digits.end());
    }

    // Lay the digits out around the decimal point.
    std::string integerPart, fractionPart(static_cast<std::size_t>(decimals), '0');
    if (digits.empty()) {
        integerPart = "0";
    } else {
        for (std::size_t k = 0; k < digits.size(); ++k) {
            long long place = exponent - static_cast<long long>(k);  // power of ten of this digit
            if (place >= 0) {
                if (integerPart.empty()) integerPart.assign(static_cast<std::size_t>(place) + 1, '0');
                integerPart[integerPart.size() - 1 - static_cast<std::size_t>(place)] = digits[k];
            } else if (-place <= decimals) {
                fractionPart[static_cast<std::size_t>(-place - 1)] = digits[k];
            }
        }
        if (integerPart.empty()) integerPart = "0";
    }
    std::string out;
    if (value < 0 && !digits.empty()) out.push_back('-');
    out += integerPart;
    if (decimals > 0) out += "." + fractionPart;
    return out;
}

std::string NumberText::FormatGeneral17(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = DoubleText::ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    (void)ec;
    std::string out(buffer, end);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

std::string NumberText::FormatGrouped(double value) {
    std::string fixed = FormatFixed(value, 15, 0);
    if (fixed == "NaN" || fixed == "Infinity" || fixed == "-Infinity") return fixed;
    bool negative = !fixed.empty() && fixed[0] == '-';
    std::string digits = negative ? fixed.substr(1) : fixed;
    std::string out;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) out.push_back(',');
        out.push_back(digits[k]);
    }
    return negative ? "-" + out : out;
}

}  // namespace KeldoGames::Serialization
