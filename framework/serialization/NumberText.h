#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KeldoGames::Serialization {

// Which parts a number text may have (the usual number-style flags).
struct NumberTextStyle {
    bool leadingWhite = true;
    bool trailingWhite = true;
    bool leadingSign = true;
    bool trailingSign = false;
    bool decimalPoint = false;
    bool thousands = false;
    bool exponent = false;
};

// Number text in one fixed culture: "." decimal point, "," group separator,
// "-" and "+" signs, ASCII digits, "NaN" / "Infinity" / "-Infinity". Stored data
// and on-screen numbers are written and read with it whatever the machine's locale.
class NumberText {
public:
    using Style = NumberTextStyle;
    static constexpr Style IntegerStyle{};
    static constexpr Style FloatStyle{true, true, true, false, true, true, true};   // float style + groups
    static constexpr Style NumberStyle{true, true, true, true, true, true, false};  // decimal numbers

    // A number text taken apart: value = digits x 10^exponent (digits without
    // leading zeros, empty for zero).
    struct Parsed {
        bool negative = false;
        std::string digits;
        std::int64_t exponent = 0;
    };
    // nullopt when the text does not have the style's form.
    static std::optional<Parsed> Parse(std::string_view text, const Style& style);

    // Lenient readers of floating numbers: nullopt when the text is not a number.
    // The special names are accepted in any letter case. A text beyond the range
    // gives an infinity, as the IEEE rules do.
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);

    // Fixed-point text: the value first rounded to `significantDigits`, then to
    // `decimals` places, both half away from zero; "-" only when the written
    // value is not zero. NaN and infinities are written by name.
    static std::string FormatFixed(double value, int significantDigits, int decimals);
    // The shortest general form with 17 significant digits that reads back
    // exactly (exponent form "1E+17" from 17 digits before the point, or below 1E-05).
    static std::string FormatGeneral17(double value);
    // Rounded to a whole number (15 significant digits first) with "," groups.
    static std::string FormatGrouped(double value);

    static bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view Trim(std::string_view text);
};

}  // namespace KeldoGames::Serialization
