#include "framework/serialization/DoubleText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace KeldoGames::Serialization {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A finite number's significant digits: digits[0] stands at 10^exponent.
struct Digits {
    std::string digits;
    int exponent = 0;
};

// printf into a string, whatever the length.
template <class... Args>
std::string Printed(const char* format, Args... args) {
    char small[80];
    int n = std::snprintf(small, sizeof small, format, args...);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, args...);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

int ExponentOf(const std::string& text, std::size_t at) {
    bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') ++at;
    int exponent = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) exponent = exponent * 10 + (text[at] - '0');
    return negative ? -exponent : exponent;
}

// `count` significant digits of `magnitude` (finite, not negative), exactly
// rounded with ties to even by printf. The locale's decimal point may be any
// text, so only the digits of "d.ddde+xx" are taken.
Digits Rounded(double magnitude, int count) {
    std::string text = Printed("%.*e", count - 1, magnitude);
    std::size_t e = text.rfind('e');
    Digits out;
    out.digits.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < e; ++i)
        if (IsDigit(text[i])) out.digits.push_back(text[i]);
    out.exponent = ExponentOf(text, e + 1);
    return out;
}

// Digits and an exponent as a text without a decimal point, which strtod reads
// the same in every locale.
std::string PlainText(const std::string& digits, long long exponentOfLast) {
    return digits + "e" + std::to_string(exponentOfLast);
}

template <class T>
T ReadPlain(const std::string& text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text.c_str(), nullptr);
    } else {
        return std::strtod(text.c_str(), nullptr);
    }
}

template <class T>
T ReadDigits(const Digits& d) {
    return ReadPlain<T>(PlainText(d.digits, d.exponent - static_cast<long long>(d.digits.size()) + 1));
}

// The next number of as many significant digits above (+1) or below (-1) `d`.
Digits Neighbour(Digits d, int direction) {
    std::string& s = d.digits;
    if (direction > 0) {
        std::size_t i = s.size();
        while (i > 0 && s[i - 1] == '9') s[--i] = '0';
        if (i == 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[i - 1];
        }
    } else {
        std::size_t i = s.size();
        while (i > 0 && s[i - 1] == '0') s[--i] = '9';
        --s[i - 1];  // the digits are never all zero
        if (s[0] == '0') {
            // 1000 steps down to 9999 of the decade below.
            s.assign(s.size(), '9');
            --d.exponent;
        }
    }
    return d;
}

// The fewest significant digits that read back to `magnitude` (finite, above
// zero), the nearest such number when two qualify, ties to even. The digits of
// one count read back only if the rounded ones or their neighbour on the other
// side of the value do, and a count that works makes every larger one work, so
// the count is searched by halving.
template <class T>
Digits Shortest(T magnitude) {
    auto fits = [magnitude](int count, Digits& out) {
        Digits rounded = Rounded(static_cast<double>(magnitude), count);
        T back = ReadDigits<T>(rounded);
        if (back == magnitude) {
            out = std::move(rounded);
            return true;
        }
        Digits other = Neighbour(rounded, back > magnitude ? -1 : 1);
        if (ReadDigits<T>(other) == magnitude) {
            out = std::move(other);
            return true;
        }
        return false;
    };
    int low = 1, high = std::numeric_limits<T>::max_digits10;
    Digits found;
    while (low < high) {
        int middle = (low + high) / 2;
        if (fits(middle, found))
            high = middle;
        else
            low = middle + 1;
    }
    fits(low, found);
    while (found.digits.size() > 1 && found.digits.back() == '0') found.digits.pop_back();
    return found;
}

void AppendExponent(std::string& out, int exponent) {
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
}

// d.ddd e+xx with all the digits given.
std::string ScientificText(const Digits& d) {
    std::string out(1, d.digits[0]);
    if (d.digits.size() > 1) {
        out.push_back('.');
        out.append(d.digits, 1);
    }
    AppendExponent(out, d.exponent);
    return out;
}

// The digits laid out around the point, with zeros to fill up to the point.
std::string FixedText(const Digits& d) {
    const long long n = static_cast<long long>(d.digits.size());
    if (d.exponent >= n - 1) return d.digits + std::string(static_cast<std::size_t>(d.exponent - (n - 1)), '0');
    if (d.exponent >= 0) {
        std::size_t whole = static_cast<std::size_t>(d.exponent) + 1;
        return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
    }
    return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

// "%.*f" with "." for the point whatever the locale: the first run of digits
// is the whole part, the second the places.
std::string FixedPrinted(double magnitude, int precision) {
    std::string text = Printed("%.*f", precision, magnitude);
    std::string out;
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i])) out.push_back(text[i++]);
    while (i < text.size() && !IsDigit(text[i])) ++i;
    if (i < text.size()) {
        out.push_back('.');
        while (i < text.size() && IsDigit(text[i])) out.push_back(text[i++]);
    }
    return out;
}

void StripZeros(std::string& places) {
    while (!places.empty() && places.back() == '0') places.pop_back();
}

constexpr int ExactDigits = 800;

// "%.*g": `precision` significant digits, fixed when the exponent is from -4 to
// below the precision, trailing zeros of the places dropped.
std::string GeneralText(double magnitude, int precision) {
    if (precision == 0) precision = 1;
    // No double has more than 767 significant digits, and the exponent of one
    // is below 309: more precision than this only adds zeros that are dropped.
    precision = std::min(precision, ExactDigits);
    Digits d = Rounded(magnitude, precision);
    std::string places;
    std::string out;
    if (d.exponent < precision && d.exponent >= -4) {
        if (d.exponent >= 0) {
            std::size_t whole = static_cast<std::size_t>(d.exponent) + 1;
            out = d.digits.substr(0, whole);
            places = d.digits.substr(whole);
        } else {
            out = "0";
            places = std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
        }
        StripZeros(places);
        if (!places.empty()) out += "." + places;
        return out;
    }
    out.assign(1, d.digits[0]);
    places = d.digits.substr(1);
    StripZeros(places);
    if (!places.empty()) out += "." + places;
    AppendExponent(out, d.exponent);
    return out;
}

template <class T>
std::string ShortestText(T value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const T magnitude = std::fabs(value);
    Digits d = Shortest(magnitude);
    std::string scientific = ScientificText(d);
    std::string fixed = FixedText(d);
    if (fixed.size() > scientific.size()) return sign + scientific;
    // A whole number padded with zeros is written with its exact digits
    // instead: as short, and no farther from the value.
    if (d.exponent >= static_cast<int>(d.digits.size())) return sign + FixedPrinted(magnitude, 0);
    return sign + fixed;
}

std::to_chars_result Emit(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool EqualsLower(const char* p, const char* last, const char* lower) {
    for (; *lower; ++p, ++lower) {
        if (p == last) return false;
        char c = *p;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *lower) return false;
    }
    return true;
}

// "inf", "infinity", "nan" or "nan(chars)" at p: the end of the name, or nullptr.
const char* NameEnd(const char* p, const char* last, bool& isNan) {
    if (EqualsLower(p, last, "inf")) {
        isNan = false;
        return EqualsLower(p, last, "infinity") ? p + 8 : p + 3;
    }
    if (!EqualsLower(p, last, "nan")) return nullptr;
    isNan = true;
    const char* end = p + 3;
    if (end == last || *end != '(') return end;
    const char* q = end + 1;
    while (q != last && (IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_')) ++q;
    return q != last && *q == ')' ? q + 1 : end;
}

// Exponents are kept below this: any text beyond it is zero or infinite anyway.
constexpr long long ExponentCap = 1'000'000'000'000LL;

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;

    bool isNan = false;
    if (const char* end = NameEnd(p, last, isNan)) {
        T special = isNan ? std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::infinity();
        value = negative ? -special : special;
        return {end, std::errc()};
    }

    std::string digits;  // without leading zeros
    long long places = 0;
    bool anyDigit = false, point = false;
    for (; p != last; ++p) {
        if (IsDigit(*p)) {
            anyDigit = true;
            if (!(digits.empty() && *p == '0')) digits.push_back(*p);
            if (point) ++places;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};

    long long exponent = 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (q != last && (*q == '+' || *q == '-')) negativeExponent = *q++ == '-';
        if (q != last && IsDigit(*q)) {
            for (; q != last && IsDigit(*q); ++q)
                if (exponent < ExponentCap) exponent = exponent * 10 + (*q - '0');
            if (negativeExponent) exponent = -exponent;
            p = q;
        }
        // an "e" without digits is not part of the number
    }

    std::size_t kept = digits.size();
    while (kept > 0 && digits[kept - 1] == '0') --kept;
    const long long trailingZeros = static_cast<long long>(digits.size() - kept);
    digits.resize(kept);
    if (digits.empty()) {
        value = negative ? -T(0) : T(0);
        return {p, std::errc()};
    }

    // The value lies in [10^(magnitude-1), 10^magnitude).
    const long long exponentOfLast = exponent - places + trailingZeros;
    const long long magnitude = exponentOfLast + static_cast<long long>(digits.size());
    constexpr long long Highest = std::numeric_limits<T>::max_exponent10 + 1;
    constexpr long long Lowest = std::numeric_limits<T>::min_exponent10 - std::numeric_limits<T>::max_digits10 - 2;
    if (magnitude > Highest || magnitude < Lowest) return {p, std::errc::result_out_of_range};
    T read = ReadPlain<T>(PlainText(digits, exponentOfLast));
    if (std::isinf(read) || read == 0) return {p, std::errc::result_out_of_range};
    value = negative ? -read : read;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result DoubleText::ToChars(char* first, char* last, double value) {
    return Emit(first, last, ShortestText(value));
}

std::to_chars_result DoubleText::ToChars(char* first, char* last, float value) {
    return Emit(first, last, ShortestText(value));
}

std::to_chars_result DoubleText::ToChars(char* first, char* last, double value, std::chars_format format,
                                         int precision) {
    if (format != std::chars_format::scientific && format != std::chars_format::fixed &&
        format != std::chars_format::general)
        return {last, std::errc::invalid_argument};
    if (precision < 0) precision = 6;
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Emit(first, last, sign + "nan");
    if (std::isinf(value)) return Emit(first, last, sign + "inf");
    // Scientific and fixed texts are longer than the precision: refuse what
    // cannot fit before printing it.
    if (format != std::chars_format::general && precision >= last - first) return {last, std::errc::value_too_large};
    const double magnitude = std::fabs(value);
    if (format == std::chars_format::fixed) return Emit(first, last, sign + FixedPrinted(magnitude, precision));
    if (format == std::chars_format::general) return Emit(first, last, sign + GeneralText(magnitude, precision));
    Digits d = Rounded(magnitude, precision + 1);
    return Emit(first, last, sign + ScientificText(d));
}

std::from_chars_result DoubleText::FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

std::from_chars_result DoubleText::FromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

}  // namespace KeldoGames::Serialization
