#pragma once
#include <charconv>

namespace KeldoGames::Serialization {

// Floating-point text conversions with exactly the texts and the grammar of
// std::to_chars / std::from_chars, built on printf and strtod (both exactly
// rounded on glibc and on the web's musl) so that every target has them: the
// web's standard library has no floating-point to_chars or from_chars. One code
// path on all targets keeps the stored texts byte for byte the same everywhere.
// None of it depends on the C locale's decimal point.
class DoubleText {
public:
    // Shortest text that reads back to exactly `value`, fixed or scientific
    // whichever is shorter (fixed on a tie), like std::to_chars(first, last, value).
    static std::to_chars_result ToChars(char* first, char* last, double value);
    static std::to_chars_result ToChars(char* first, char* last, float value);

    // Like std::to_chars with a format and a precision: scientific ("%.*e"),
    // fixed ("%.*f") or general ("%.*g"). A negative precision counts as 6.
    // Hex is not supported and gives errc::invalid_argument.
    static std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                        int precision);

    // Like std::from_chars in general format: an optional "-", then digits with
    // an optional "." and an optional exponent, or "inf", "infinity", "nan",
    // "nan(chars)" in any letter case. No white space, "+" or hex. The longest
    // matching prefix is read; errc::invalid_argument when none matches and
    // errc::result_out_of_range when the value overflows or underflows to zero,
    // both leaving `value` as it was.
    static std::from_chars_result FromChars(const char* first, const char* last, double& value);
    static std::from_chars_result FromChars(const char* first, const char* last, float& value);
};

}  // namespace KeldoGames::Serialization
