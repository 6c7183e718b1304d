#pragma once
#include <array>
#include <string>
#include <string_view>

namespace KeldoGames {

// Shortens large counters to a few digits and a magnitude suffix: 1234 -> 1.23K,
// 2.5e19 -> 25.0aa. Digits are cut, never rounded (1999 -> 1.99K). Values below 1
// and negative values have no suffix and are written as their whole part.
// NaN and the infinities are written by name.
class LongInt {
public:
    // Suffix by group of three digits: "", K, M, B, T, Q, aa ... zz, then "??".
    static const std::array<std::string_view, 33> ShortNumbers;

    // Three significant digits and the suffix.
    static std::string MinifyDouble(double value);
    // The leading group, three decimals and the suffix: 1234567 -> 1.234M.
    static std::string Minify6DigitsDouble(double value);
    // "$" and MinifyDouble.
    static std::string MinifyDoubleDollar(double value);

private:
    static std::string MinifyWithDigitsCount(double value, int digitsCount);
    // Digits before the decimal point; 1 for zero, for values below 1 and for negatives.
    static int GetLength(double value);
    static std::string_view GetNumberName(int length);
    static int GetPower(int digitsCount, int length);
};

}  // namespace KeldoGames
