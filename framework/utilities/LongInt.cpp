/*
 * Turns a double into a short text with a magnitude suffix. The digit count from GetLength drives
 * the rest: GetPower picks the power of ten that leaves the leading group, and GetNumberName picks
 * the suffix. Decimals are cut out as an integer and padded, so nothing is rounded up on the way
 * to text.
 */
#include "framework/utilities/LongInt.h"

#include <algorithm>
#include <cmath>

#include "framework/serialization/NumberText.h"

namespace KeldoGames {

namespace {

using Serialization::NumberText;

// The whole number `value` (already truncated) in plain digits, however large.
std::string WholeText(double value) {
    // Below 1e18 the value fits a long long; casting one beyond that type's range would be
    // undefined.
    if (std::fabs(value) < 1e18) return std::to_string(static_cast<long long>(value));
    return NumberText::FormatFixed(value, 800, 0);
}

std::string Padded(int value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

bool WriteSpecial(double value, std::string& out) {
    if (std::isfinite(value)) return false;
    out = std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    return true;
}

}  // namespace

const std::array<std::string_view, 33> LongInt::ShortNumbers = {
    "",   "K",  "M",  "B",  "T",  "Q",  "aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii", "jj", "kk",
    "ll", "mm", "nn", "oo", "pp", "qq", "rr", "ss", "tt", "uu", "vv", "ww", "xx", "yy", "zz", "??",
};

int LongInt::GetLength(double value) {
    if (value == 0) return 1;
    double logarithm = std::log10(value);
    if (std::isnan(logarithm)) return 1;  // negative values
    // Values below 1 count one digit too: their logarithm would give 0 or less,
    // which turned 0.05 into "50".
    return std::max(1, static_cast<int>(std::trunc(logarithm)) + 1);
}

std::string_view LongInt::GetNumberName(int length) {
    // Lengths 1 to 3 give index 0, 4 to 6 give 1 (K); from length 97 on, the last entry is used.
    int index = std::clamp((length - 1) / 3, 0, static_cast<int>(ShortNumbers.size()) - 1);
    return ShortNumbers[static_cast<std::size_t>(index)];
}

int LongInt::GetPower(int digitsCount, int length) {
    // A full group counts as digitsCount digits, not 0: with groups of 3, lengths 4, 5 and 6 all
    // give power 3, leaving one to three leading digits.
    int rest = length % digitsCount;
    return length - (rest != 0 ? rest : digitsCount);
}

std::string LongInt::MinifyWithDigitsCount(double value, int digitsCount) {
    std::string special;
    if (WriteSpecial(value, special)) return special;
    const int length = GetLength(value);
    const int rest = length % digitsCount;
    const int power = GetPower(digitsCount, length);
    const double shifted = value / std::pow(10.0, power);
    const double lead = std::trunc(shifted);
    std::string text = WholeText(lead);
    // Decimals only top the leading digits up to digitsCount: 1234 has rest 1 and gets two
    // (1.23K), while 123456 has rest 0 and stays 123K.
    if (length > digitsCount && rest != 0) {
        const int places = digitsCount - rest;
        const double scale = std::pow(10.0, places);
        // For 1234 this is 123 - 100 = 23. The clamp keeps a floating-point error in the product
        // from yielding a negative number or one digit too many.
        const int decimals = std::clamp(static_cast<int>(std::trunc(shifted * scale) - lead * scale), 0,
                                        static_cast<int>(scale) - 1);
        text += "." + Padded(decimals, places);
    }
    return text + std::string(GetNumberName(length));
}

std::string LongInt::MinifyDouble(double value) { return MinifyWithDigitsCount(value, 3); }

std::string LongInt::MinifyDoubleDollar(double value) { return "$" + MinifyDouble(value); }

std::string LongInt::Minify6DigitsDouble(double value) {
    std::string special;
    if (WriteSpecial(value, special)) return special;
    const int length = GetLength(value);
    const int power = GetPower(3, length);
    const double lead = std::trunc(value / std::pow(10.0, power));
    std::string text = WholeText(lead);
    if (length > 3) {
        // Dividing by three powers less keeps three more digits: 1234567 gives 1234 - 1 * 1000 =
        // 234. Padding then keeps leading zeros, so 5 becomes 005.
        const int decimals =
            std::clamp(static_cast<int>(std::trunc(value / std::pow(10.0, power - 3)) - lead * 1000), 0, 999);
        text += "." + Padded(decimals, 3);
    }
    return text + std::string(GetNumberName(length));
}

}  // namespace KeldoGames
