/*
 * Checks DoubleText's writing and reading of doubles and floats, first against fixed expectations
 * and by round trips, then against the standard library's to_chars and from_chars where those
 * exist. Small helpers turn a write into a string and a read into a ReadOutcome, so a whole result
 * is compared at once, down to the bits of the value. The Std helpers return the same shapes from
 * the reference, and ExpectSameAsStandard runs both sides over a value. The random tests use fixed
 * seeds, so a failure repeats on the next run.
 */
#include "framework/serialization/DoubleText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

// The standard library's own floating-point to_chars and from_chars, where it
// has them (not on the web), are the reference the unit is compared with.
#include <version>
#if defined(__cpp_lib_to_chars)
// Set from the library's feature macro, which <version> supplies, so that header must come before
// the test. Without the macro the comparison half is not compiled and the fixed expectations and
// round trips remain.
#define GOBBLE_HAS_FLOAT_CHARCONV 1
#endif

namespace {

using KeldoGames::Serialization::DoubleText;

// The error is checked with EXPECT because the fatal ASSERT forms return without a value and so
// cannot be used in a function that returns a string.
std::string Shortest(double value) {
    char buffer[400];
    auto [end, ec] = DoubleText::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer, end);
}

// The overload matters: 0.1f written as a float is "0.1", but widened to double it would need
// 0.10000000149011612 to read back.
std::string Shortest(float value) {
    char buffer[400];
    auto [end, ec] = DoubleText::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer, end);
}

// The buffer must hold the longest text requested by the tests. With fixed form limited to 400
// decimals and values below 1e300, that is about 700 characters; scientific form at precision 800
// needs a little over 800.
std::string Formatted(double value, std::chars_format format, int precision) {
    std::string buffer(2000, '\0');
    auto [end, ec] = DoubleText::ToChars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer.data(), end);
}

// The pattern of a float is widened to 64 bits, so one outcome type serves both. Comparing
// patterns tells -0.0 from 0.0 and lets a NaN equal itself, which == on the values would not do.
template <class T>
std::uint64_t Bits(T value) {
    if constexpr (sizeof(T) == 8) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, 8);
        return bits;
    } else {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return bits;
    }
}

// The inverse of Bits for a double, used to turn random integers into any kind of value, NaNs and
// subnormals included.
double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

// The float counterpart; FromBits32(1) is the smallest subnormal float, the value that "1e-45" has
// to read as.
float FromBits32(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// What one read did: characters taken, the error, and the value's bits (the
// value is left untouched on errors, so it keeps the sentinel).
struct ReadOutcome {
    // An offset from the start of the text, so that outcomes of separate reads can be compared.
    std::ptrdiff_t used;
    std::errc ec;
    std::uint64_t bits;
    // All three members must agree, so a read that gets the right value but takes one character
    // too many still fails.
    bool operator==(const ReadOutcome&) const = default;
};

// -7 is exact in both float and double, so converting it to either type loses nothing and its bits
// identify an untouched target.
constexpr double Sentinel = -7.0;

// T cannot be deduced from the text, so callers name it, and it selects the FromChars overload.
// For "1e+" the outcome is 1 character, no error and the bits of 1.0, since the unfinished
// exponent is not taken.
template <class T>
ReadOutcome ReadWith(const std::string& text) {
    T value = T(Sentinel);
    auto [end, ec] = DoubleText::FromChars(text.data(), text.data() + text.size(), value);
    return {end - text.data(), ec, Bits(value)};
}

// ---------------------------------------------------------------- both targets

TEST(DoubleText, WritesTheShortestTextThatReadsBack) {
    // One row holds a value and its text in three forms: shortest, general with 17 significant
    // digits, and scientific with 3 digits after the point.
    struct Case {
        double value;
        const char* shortest;
        const char* general17;
        const char* scientific3;
    };
    // The choice between fixed and scientific goes by length. 0.001 and 1e-03 both have five
    // characters, so fixed stays; 0.0001 has six against the five of 1e-04, so scientific is
    // taken; 123000 has six against the eight of 1.23e+05.
    const Case cases[] = {
        {0.0, "0", "0", "0.000e+00"},
        {-0.0, "-0", "-0", "-0.000e+00"},
        {0.1, "0.1", "0.10000000000000001", "1.000e-01"},
        {1.0 / 3, "0.3333333333333333", "0.33333333333333331", "3.333e-01"},
        {5e-324, "5e-324", "4.9406564584124654e-324", "4.941e-324"},
        {1e-320, "1e-320", "9.9998886718268301e-321", "1.000e-320"},
        {DBL_MIN, "2.2250738585072014e-308", "2.2250738585072014e-308", "2.225e-308"},
        {DBL_MAX, "1.7976931348623157e+308", "1.7976931348623157e+308", "1.798e+308"},
        {9007199254740993.0, "9007199254740992", "9007199254740992", "9.007e+15"},
        // Fixed wins a tie of lengths; scientific from the first shorter one.
        {0.001, "0.001", "0.001", "1.000e-03"},
        {0.0001, "1e-04", "0.0001", "1.000e-04"},
        {123000.0, "123000", "123000", "1.230e+05"},
        {1e16, "1e+16", "10000000000000000", "1.000e+16"},
        // A whole number beyond 2^53 in fixed form has its exact digits.
        {1152921504606846976.0, "1152921504606846976", "1.152921504606847e+18", "1.153e+18"},
        {1e23, "1e+23", "9.9999999999999992e+22", "1.000e+23"},
        // At a power of two the rounded digits miss and their neighbour reads back.
        {std::ldexp(1.0, 405), "8.263199609878108e+121", "8.2631996098781075e+121", "8.263e+121"},
        // Two shortest candidates equally near: the even one.
        {1 + std::ldexp(1.0, -17), "1.0000076293945312", "1.0000076293945312", "1.000e+00"},
        {2.5, "2.5", "2.5", "2.500e+00"},
        {0.125, "0.125", "0.125", "1.250e-01"},
        {2.675, "2.675", "2.6749999999999998", "2.675e+00"},
        {std::numeric_limits<double>::infinity(), "inf", "inf", "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf", "-inf", "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan", "nan", "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan", "-nan", "-nan"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the three checks below share their source
        // lines between all rows.
        SCOPED_TRACE(c.shortest);
        EXPECT_EQ(Shortest(c.value), c.shortest);
        EXPECT_EQ(Formatted(c.value, std::chars_format::general, 17), c.general17);
        EXPECT_EQ(Formatted(c.value, std::chars_format::scientific, 3), c.scientific3);
    }
    EXPECT_EQ(Formatted(0.5, std::chars_format::scientific, 0), "5e-01");
    // The general form treats precision 0 as one significant digit, and 1.5 is an exact tie
    // between 1 and 2, so the even digit is kept.
    EXPECT_EQ(Formatted(1.5, std::chars_format::general, 0), "2");
    // Exact ties of the precision forms go to even.
    EXPECT_EQ(Formatted(2.5, std::chars_format::fixed, 0), "2");
    // 0.125 is exact in binary, so 1.25e-01 is a true tie at one decimal and goes to the even 1.2,
    // not to 1.3.
    EXPECT_EQ(Formatted(0.125, std::chars_format::scientific, 1), "1.2e-01");
    EXPECT_EQ(Formatted(1234.5678, std::chars_format::fixed, 2), "1234.57");
    // The exact value of this double has 55 significant digits, 54 of them after the point here,
    // so a precision of 60 must add six zeros.
    EXPECT_EQ(Formatted(0.1, std::chars_format::scientific, 60),
              "1.000000000000000055511151231257827021181583404541015625000000e-01");
}

TEST(DoubleText, WritesFloatsAtTheirOwnShortestLength) {
    struct Case {
        float value;
        const char* text;
    };
    // The texts are as short as a float allows. 123456789.0f is stored as 123456792, and the fixed
    // form, nine characters, beats 1.2345679e+08, so the stored whole number is printed with its
    // exact digits.
    const Case cases[] = {
        {0.1f, "0.1"},         {1.0f / 3, "0.33333334"},       {16777216.0f, "16777216"},
        {3e10f, "3e+10"},      {123456789.0f, "123456792"},    {1e-45f, "1e-45"},
        {FLT_MAX, "3.4028235e+38"}, {FLT_MIN, "1.1754944e-38"}, {-2.5f, "-2.5"},
        {0.0f, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shortest(c.value), c.text);
}

TEST(DoubleText, RefusesWhatDoesNotFitTheBuffer) {
    // Five characters are just enough for 12345 and one too few for 123456, so both sides of the
    // limit are tested. No room is needed for a terminator.
    char buffer[5];
    auto result = DoubleText::ToChars(buffer, buffer + 5, 123456.0);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    // On failure the returned pointer is the end of the buffer, so it must not be taken as the end
    // of a usable text.
    EXPECT_EQ(result.ptr, buffer + 5);
    result = DoubleText::ToChars(buffer, buffer + 5, 12345.0);
    EXPECT_EQ(result.ec, std::errc());
    EXPECT_EQ(std::string(buffer, result.ptr), "12345");
    // The hexadecimal format is refused as an invalid argument, whatever the room in the buffer.
    EXPECT_EQ(DoubleText::ToChars(buffer, buffer + 5, 1.0, std::chars_format::hex, 2).ec, std::errc::invalid_argument);
    // A huge precision is refused, or for the general form written exactly, without printing it all.
    EXPECT_EQ(DoubleText::ToChars(buffer, buffer + 5, 1.0, std::chars_format::scientific, 2'000'000'000).ec,
              std::errc::value_too_large);
    EXPECT_EQ(Formatted(0.1, std::chars_format::general, 2'000'000'000),
              "0.1000000000000000055511151231257827021181583404541015625");
    // The exact value has 751 significant digits; the point and the five characters of e-324 make
    // 757.
    EXPECT_EQ(Formatted(5e-324, std::chars_format::general, 2'000'000'000).size(), 757u);
}

TEST(DoubleText, ReadsTheStandardGrammarAndNothingElse) {
    // The expected bits in the rows where a read fails and must leave its target alone.
    const std::uint64_t Untouched = Bits(Sentinel);
    const double Inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        ReadOutcome outcome;
    };
    // The two errors differ in the characters taken. Text with no number at its start takes 0,
    // while an out-of-range number is consumed whole: "1e400" gives 5. Both leave the value as it
    // was.
    const Case cases[] = {
        {"1", {1, std::errc(), Bits(1.0)}},
        {"-0", {2, std::errc(), Bits(-0.0)}},
        {".5", {2, std::errc(), Bits(0.5)}},
        {"5.", {2, std::errc(), Bits(5.0)}},
        {"1.e5", {4, std::errc(), Bits(1e5)}},
        {"1E+5", {4, std::errc(), Bits(1e5)}},
        {"00012", {5, std::errc(), Bits(12.0)}},
        {"9007199254740993", {16, std::errc(), Bits(9007199254740992.0)}},
        // One past the halfway point rounds up; the exact halfway to even.
        {"9007199254740993.0000000001", {27, std::errc(), Bits(9007199254740994.0)}},
        {"2.4703282292062328e-324", {23, std::errc(), Bits(5e-324)}},
        {"1.7976931348623158e308", {22, std::errc(), Bits(DBL_MAX)}},
        {"0e999999999999999999", {20, std::errc(), Bits(0.0)}},
        // Only the part that fits the grammar is read.
        {"1e", {1, std::errc(), Bits(1.0)}},
        {"1e+", {1, std::errc(), Bits(1.0)}},
        {"0x1", {1, std::errc(), Bits(0.0)}},
        {"1 ", {1, std::errc(), Bits(1.0)}},
        {"1,5", {1, std::errc(), Bits(1.0)}},
        {"1.2.3", {3, std::errc(), Bits(1.2)}},
        // No number at the start.
        {"", {0, std::errc::invalid_argument, Untouched}},
        {" 1", {0, std::errc::invalid_argument, Untouched}},
        {"+1", {0, std::errc::invalid_argument, Untouched}},
        {".", {0, std::errc::invalid_argument, Untouched}},
        {"e5", {0, std::errc::invalid_argument, Untouched}},
        {"-", {0, std::errc::invalid_argument, Untouched}},
        {"--1", {0, std::errc::invalid_argument, Untouched}},
        {"-.e1", {0, std::errc::invalid_argument, Untouched}},
        {"Infinity", {8, std::errc(), Bits(Inf)}},
        {"-INF", {4, std::errc(), Bits(-Inf)}},
        {"infinit", {3, std::errc(), Bits(Inf)}},
        {"+inf", {0, std::errc::invalid_argument, Untouched}},
        {"NaN", {3, std::errc(), Bits(std::numeric_limits<double>::quiet_NaN())}},
        {"-nan(x_1)", {9, std::errc(), Bits(-std::numeric_limits<double>::quiet_NaN())}},
        {"nan(1 )", {3, std::errc(), Bits(std::numeric_limits<double>::quiet_NaN())}},
        // Out of range: the value stays.
        {"1e400", {5, std::errc::result_out_of_range, Untouched}},
        {"2e-324", {6, std::errc::result_out_of_range, Untouched}},
        {"-1e99999999999999999999", {23, std::errc::result_out_of_range, Untouched}},
        {"1.7976931348623159e308", {22, std::errc::result_out_of_range, Untouched}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadWith<double>(c.text), c.outcome);
    }
    EXPECT_EQ(ReadWith<float>("3.4028235e38"), (ReadOutcome{12, std::errc(), Bits(FLT_MAX)}));
    // One unit more in the last digit than the line above is enough to leave the float range,
    // although the text is an ordinary double.
    EXPECT_EQ(ReadWith<float>("3.4028236e38"), (ReadOutcome{12, std::errc::result_out_of_range, Bits(float(Sentinel))}));
    EXPECT_EQ(ReadWith<float>("1e-45"), (ReadOutcome{5, std::errc(), Bits(FromBits32(1))}));
    // Half of the smallest float is about 7.006e-46. This text lies just below it and would round
    // to zero, which is reported as out of range.
    EXPECT_EQ(ReadWith<float>("7e-46"), (ReadOutcome{5, std::errc::result_out_of_range, Bits(float(Sentinel))}));
    // A float is rounded once from the text, not through a double.
    EXPECT_EQ(ReadWith<float>("1.00000005960464477539062500001"), (ReadOutcome{31, std::errc(), Bits(FromBits32(0x3f800001))}));
}

TEST(DoubleText, ReadsLongDigitStringsExactly) {
    // Far more digits than a double can hold; they must still all be consumed, and the value lies
    // so close to 1 that it rounds up to it. The count of 5002 includes the leading zero and the
    // point.
    const std::string nines(5000, '9');
    EXPECT_EQ(ReadWith<double>("0." + nines), (ReadOutcome{5002, std::errc(), Bits(1.0)}));
    EXPECT_EQ(ReadWith<double>("1" + std::string(308, '0')), (ReadOutcome{309, std::errc(), Bits(1e308)}));
    // This is 1e-331, below half of the smallest subnormal double, so a nonzero text that would
    // round to zero is an error, not a zero.
    EXPECT_EQ(ReadWith<double>("0." + std::string(330, '0') + "1").ec, std::errc::result_out_of_range);
    // The exact value of 0.1 and the decimal just below it, 55 digits on.
    EXPECT_EQ(ReadWith<double>("0.1000000000000000055511151231257827021181583404541015625").bits, Bits(0.1));
    EXPECT_EQ(ReadWith<double>("0.1000000000000000055511151231257827021181583404541015624").bits, Bits(0.1));
}

// Every written text reads back to the same bits, the shortest is never longer
// than 17 significant digits, and none of it depends on a reference library.
TEST(DoubleText, RandomValuesReadBackExactly) {
    std::mt19937_64 random(20261224);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        const double value = FromBits(bits);
        // Infinities have their own fixed cases, and the payload bits of a random NaN cannot
        // survive as text, so the demand for equal bits holds for finite values only.
        if (!std::isfinite(value)) continue;
        // Seventeen significant digits are enough to identify any double. The scientific form has
        // 16 after the point and one before, so it carries the same 17.
        for (const std::string& text : {Shortest(value), Formatted(value, std::chars_format::general, 17),
                                        Formatted(value, std::chars_format::scientific, 16)}) {
            // Success means the whole text was taken, without error, and gave the original bits; a
            // prefix that happens to read as the right value does not pass.
            ASSERT_EQ(ReadWith<double>(text), (ReadOutcome{static_cast<std::ptrdiff_t>(text.size()), std::errc(), bits}))
                << text;
        }
        // The low half of the same random number serves as a float pattern. It may be non-finite
        // even when the double was finite, so it has its own check.
        const float single = FromBits32(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(single)) continue;
        const std::string text = Shortest(single);
        ASSERT_EQ(ReadWith<float>(text),
                  (ReadOutcome{static_cast<std::ptrdiff_t>(text.size()), std::errc(), Bits(single)}))
            << text;
    }
}

// ------------------------------------------------ against the standard library

#if defined(GOBBLE_HAS_FLOAT_CHARCONV)

std::string StdShortest(double value) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// The reference counterpart of the float Shortest. The overload must match on both sides, or texts
// of different lengths would be compared.
std::string StdShortest(float value) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Uses the same buffer size as Formatted, so both sides have equal room for a long precision.
std::string StdFormatted(double value, std::chars_format format, int precision) {
    std::string buffer(2000, '\0');
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return std::string(buffer.data(), end);
}

// Starts from the same sentinel as ReadWith, so on a failed read the untouched bits agree too and
// whole outcomes can be compared.
template <class T>
ReadOutcome StdReadWith(const std::string& text) {
    T value = T(Sentinel);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return {end - text.data(), ec, Bits(value)};
}

// Every form the game uses, and the reading of the shortest and %.17g texts.
void ExpectSameAsStandard(double value, const std::vector<int>& precisions) {
    // A failing ASSERT here returns from this helper only; the calling test goes on with its next
    // value.
    ASSERT_EQ(Shortest(value), StdShortest(value));
    const float single = static_cast<float>(value);
    ASSERT_EQ(Shortest(single), StdShortest(single));
    for (int p : precisions) {
        ASSERT_EQ(Formatted(value, std::chars_format::general, p), StdFormatted(value, std::chars_format::general, p))
            << p;
        ASSERT_EQ(Formatted(value, std::chars_format::scientific, p),
                  StdFormatted(value, std::chars_format::scientific, p))
            << p;
        // Limits the fixed form to about 700 characters so that it fits the buffers. The
        // comparison is false for infinities and NaN, which are therefore left out of the fixed
        // form but still checked in the other two.
        if (p <= 400 && std::fabs(value) < 1e300) {
            ASSERT_EQ(Formatted(value, std::chars_format::fixed, p), StdFormatted(value, std::chars_format::fixed, p))
                << p;
        }
    }
    // The texts come from the reference, so reading is tested independently of this unit's own
    // writing.
    for (const std::string& text : {StdShortest(value), StdFormatted(value, std::chars_format::general, 17),
                                    StdShortest(single)}) {
        ASSERT_EQ(ReadWith<double>(text), StdReadWith<double>(text)) << text;
        // The double texts are read as floats too. Many lie outside the float range, and then the
        // error, the characters taken and the untouched value must match as well.
        ASSERT_EQ(ReadWith<float>(text), StdReadWith<float>(text)) << text;
    }
}

TEST(DoubleTextAgainstStandardLibrary, HardCases) {
    std::vector<double> values = {
        0.0, -0.0, 1e-320, -1e-320, 5e-324, 3 * 5e-324, DBL_MIN, std::nextafter(DBL_MIN, 0.0), DBL_MAX, -DBL_MAX,
        0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 9007199254740993.0, 9007199254740992.0, 4503599627370497.5,
        // halfway cases of the precision forms and of the shortest digits
        0.5, 1.5, 2.5, 0.125, 0.375, 2.675, 1.005, 4.35, 0.045, 9.5, 0.95, 999999.5, 1 + std::ldexp(1.0, -17),
        1 + std::ldexp(1.0, -20), 1 + std::ldexp(1.0, -52), 123456789012345678.0, 1e21, 1e22, 1e23,
        std::ldexp(1.0, 60), 12345678901234567890.0, 0.001, 0.0001, 1e-5, 999.9999999, 99999999999999999.0,
        // the codec's own kinds of value: seconds, upgrade steps, colours
        0.0166666675, 1.1f, 0.7f, 255.0 / 256, 3.14159274f, 60.0, 1e-7, 5e-8, 4.9999999e-8,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
    // Powers of ten are made by calculation and by reading text, because the two may differ in the
    // last bit; both results are worth testing.
    for (int e = -30; e <= 30; ++e) {
        values.push_back(std::pow(10.0, e));
        values.push_back(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr));
    }
    // Steps through the exponent range from the smallest subnormal, 2^-1074, up to 2^1014. At a
    // normal power of two the gap to the next lower double is half the gap above, which makes the
    // choice of shortest digits harder; the neighbour just below is added for the same reason.
    for (int e = -1074; e <= 1023; e += 29) {
        values.push_back(std::ldexp(1.0, e));
        values.push_back(std::ldexp(1.0, e) * 1.5);
        values.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
    }
    // -1 stands for a negative precision, which printf treats as omitted. 800 goes past the 767
    // significant digits a double can have, so zeros must be filled in by the scientific form.
    const std::vector<int> precisions = {-1, 0, 1, 2, 3, 6, 7, 14, 15, 16, 17, 18, 20, 30, 100, 400, 800};
    for (double value : values) {
        // Hexadecimal form identifies the double exactly without relying on the decimal writing
        // under test.
        SCOPED_TRACE(testing::Message() << std::hexfloat << value);
        ExpectSameAsStandard(value, precisions);
        // The general form drops trailing zeros, so even this precision yields no more than the
        // exact digits and fits the buffer.
        ASSERT_EQ(Formatted(value, std::chars_format::general, 1'000'000),
                  StdFormatted(value, std::chars_format::general, 1'000'000));
    }

    // Includes exponents such as -2147483649 that do not fit a 32-bit int, and long runs of zeros
    // that an exponent partly cancels, so neither the exponent nor the digit count alone decides
    // whether a value is in range.
    const std::vector<std::string> texts = {
        "1e-400", "1e400", "2e-324", "3e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "-0", "nan",
        "-nan", "nan(123)", "nan(", "nan()", "NaN", "inf", "infinity", "infinit", "-InFiNiTy", "1e", "1e+", "1e-",
        "1e+x", "0x1", "0X1", ".", "e5", ".5", "5.", "1.e5", "+1", " 1", "1 ", "00012", "1e-2147483649",
        "1e99999999999999999999", "0e999999999999", "3.4028235e38", "3.4028236e38", "3.4028235677973366e38",
        "1e-46", "1e-45", "7e-46", "7.1e-46", "-", "--1", "-.", "-.5", "1..2", "1.2.3", "1e5.5",
        "1.7976931348623158e308", "1.797693134862315807e308", "1.7976931348623159e308", "", "1,5",
        "0000000000000000000000000000000000000001e-10", "100000000000000000000000000000000000000000e-60",
        // the codec's own digit texts
        "1e-7", "17976931348623157e292", "79228162514264337593543950335e-28", "1e-1000000", "5e-1000001"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // EXPECT lets the remaining texts run after a mismatch, so one run lists all that differ.
        EXPECT_EQ(ReadWith<double>(text), StdReadWith<double>(text));
        EXPECT_EQ(ReadWith<float>(text), StdReadWith<float>(text));
    }
}

TEST(DoubleTextAgainstStandardLibrary, RandomValues) {
    std::mt19937_64 random(1224);
    for (int i = 0; i < 60000; ++i) {
        const std::uint64_t bits = random();
        // Any bit pattern, mostly far from 1; then values with few digits,
        // whole numbers of every size, and floats such as timers hold.
        const double any = FromBits(bits);
        // The exponent lies between -40 and 23 and the digits number at most eight, so these
        // values often have short texts, unlike raw bit patterns.
        const double few = static_cast<double>(bits % 100000000) * std::pow(10.0, static_cast<int>(bits >> 58) - 40);
        // The low six bits choose a shift of 0 to 63, so the result keeps between 64 bits and 1
        // bit: a shift of 60 leaves a number from 0 to 15.
        const double whole = static_cast<double>(bits >> (bits % 64));
        // Widening a float to double is exact, so the double usually needs many more digits than
        // the float it came from.
        const double single = FromBits32(static_cast<std::uint32_t>(bits));
        // The codec prints 27 and 35 digits to round floats and doubles.
        const int p = static_cast<int>(bits % 41);
        for (double value : {any, few, whole, single}) {
            // The reference texts are made once and serve twice: as the expected writing, and as
            // input for the reads below.
            const std::string shortest = StdShortest(value), general = StdFormatted(value, std::chars_format::general, 17);
            ASSERT_EQ(Shortest(value), shortest);
            ASSERT_EQ(Shortest(static_cast<float>(value)), StdShortest(static_cast<float>(value))) << shortest;
            ASSERT_EQ(Formatted(value, std::chars_format::general, 17), general);
            ASSERT_EQ(Formatted(value, std::chars_format::scientific, p),
                      StdFormatted(value, std::chars_format::scientific, p))
                << shortest << " " << p;
            ASSERT_EQ(ReadWith<double>(shortest), StdReadWith<double>(shortest)) << shortest;
            ASSERT_EQ(ReadWith<float>(shortest), StdReadWith<float>(shortest)) << shortest;
            ASSERT_EQ(ReadWith<double>(general), StdReadWith<double>(general)) << general;
        }
        // Decimal texts of every length and exponent.
        const std::string text = std::to_string(bits % 1000000) + "." + std::to_string(random()) + "e" +
                                 std::to_string(static_cast<int>(bits % 720) - 360);
        // The text has up to six digits before the point, up to twenty after it and an exponent
        // from -360 to 359, so both ends of the double range are overrun. Errors must match the
        // reference just as values do.
        ASSERT_EQ(ReadWith<double>(text), StdReadWith<double>(text)) << text;
        ASSERT_EQ(ReadWith<float>(text), StdReadWith<float>(text)) << text;
    }
}

#endif

}  // namespace
