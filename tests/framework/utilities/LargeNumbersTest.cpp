/*
 * Checks the helpers that shorten, compare, convert and store large numbers. The formatting cases
 * are tables of exact strings, because cutting instead of rounding and the choice of suffix show
 * only in the text. The conversion cases send doubles to text and back and expect the same value,
 * and the last case moves a stored integer to the text form in player preferences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/serialization/SerializationErrors.h"
#include "framework/utilities/LongInt.h"
#include "framework/utilities/LongMax.h"
#include "framework/utilities/NumberUtils.h"
#include "framework/utilities/PrefsUtils.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/Prefs.h"

using namespace KeldoGames;

TEST(LongInt, MinifiesToThreeDigitsAndASuffixCuttingNotRounding) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"},          {7, "7"},          {999, "999"},          {1000, "1.00K"},     {1234, "1.23K"},
        {1999, "1.99K"},   {12345, "12.3K"},  {123456, "123K"},      {999999, "999K"},    {1000000, "1.00M"},
        {1e9, "1.00B"},    {1e12, "1.00T"},   {1e15, "1.00Q"},       {1e18, "1.00aa"},    {2.5e19, "25.0aa"},
        {1e95, "100zz"},   {1e96, "1.00??"},  {1e100, "10.0??"},     {12.75, "12"},       {0.5, "0"},
        {0.05, "0"},       {-1234.7, "-1234"}, {-5e20, "-500000000000000000000"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(LongInt::MinifyDouble(c.value), c.expected) << c.value;
    EXPECT_EQ(LongInt::MinifyDoubleDollar(1234), "$1.23K");
    EXPECT_EQ(LongInt::ShortNumbers[6], "aa");
    EXPECT_EQ(LongInt::ShortNumbers[31], "zz");
}

// The three decimals stay whatever the size of the whole part, so 123456789 gives 123.456M. Digits
// are cut here too: 1999999 stays at 1.999M and does not become 2.000M.
TEST(LongInt, SixDigitFormKeepsThreeDecimals) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {1234567, "1.234M"}, {123456789, "123.456M"}, {1000, "1.000K"}, {999, "999"},
        {0, "0"},            {1999999, "1.999M"},     {-42.9, "-42"},
    };
    for (const Case& c : cases) EXPECT_EQ(LongInt::Minify6DigitsDouble(c.value), c.expected) << c.value;
}

TEST(LongMax, StartsFromTheLowestValue) {
    EXPECT_EQ(LongMax::Max(3, -7, 12, 5), 12);
    EXPECT_EQ(LongMax::Max(std::int64_t{1} << 62, 1), std::int64_t{1} << 62);
    // With no arguments the starting value itself comes back, so a caller cannot tell an empty
    // list from one holding only that minimum.
    EXPECT_EQ(LongMax::Max(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(LongMax::Max(-1.5, -0.5), -0.5);
    // The start for doubles is the most negative finite value. Using numeric_limits min, the
    // smallest positive normal double, would give wrong results for all-negative input.
    EXPECT_EQ(LongMax::Max(std::span<const double>{}), -1.7976931348623157e308);
    // A NaN makes the result NaN wherever it stands in the list. Plain comparisons with NaN are
    // false, so a simple greater-than loop could skip it.
    EXPECT_TRUE(std::isnan(LongMax::Max(1.0, std::nan(""), 3.0)));
    EXPECT_TRUE(std::isnan(LongMax::Max(std::nan(""), 3.0)));
}

TEST(NumberUtils, ConvertsDoublesToTextAndBackInOneCulture) {
    EXPECT_EQ(NumberUtils::DToStr(5), "5");
    // Seventeen significant digits are enough to restore any finite double exactly, which is why
    // 0.1 shows its trailing 1. The round-trip loop below relies on this.
    EXPECT_EQ(NumberUtils::DToStr(0.1), "0.10000000000000001");
    EXPECT_EQ(NumberUtils::DToStr(1e17), "1E+17");
    EXPECT_EQ(NumberUtils::DToStr(1e-5), "1.0000000000000001E-05");
    EXPECT_EQ(NumberUtils::DToStr(-1234.5), "-1234.5");
    for (double v : {0.1, 1.0 / 3.0, 123456789.0123, -2.5e-300, 1.7976931348623157e308,
                     std::numeric_limits<double>::infinity()})
        EXPECT_EQ(NumberUtils::StrToD(NumberUtils::DToStr(v)), v) << v;

    // Null and empty text count as zero, whereas text that cannot be parsed throws. Surrounding
    // spaces and comma grouping are accepted.
    EXPECT_EQ(NumberUtils::StrToD(nullptr), 0);
    EXPECT_EQ(NumberUtils::StrToD(""), 0);
    EXPECT_EQ(NumberUtils::StrToD(" 1,234.5 "), 1234.5);
    EXPECT_EQ(NumberUtils::StrToD("-2E3"), -2000);
    EXPECT_THROW(NumberUtils::StrToD("12 apples"), Serialization::FormatError);
    EXPECT_THROW(NumberUtils::StrToD("1.234,5"), Serialization::FormatError);  // the other culture's form

    // The limit of one million is tested before rounding: 999999.6 is still below it, so it is
    // rounded and grouped as 1,000,000, while exactly 1000000 takes the suffix form.
    EXPECT_EQ(NumberUtils::DToStrMinified(999999.6), "1,000,000");
    EXPECT_EQ(NumberUtils::DToStrMinified(1000000), "1.00M");
    EXPECT_EQ(NumberUtils::DToStrMinified(12345.4), "12,345");
    EXPECT_EQ(NumberUtils::DToStrMinified(2.5), "3");  // half away from zero
    EXPECT_EQ(NumberUtils::DToStrMinified(-1234.5), "-1,235");
    EXPECT_EQ(NumberUtils::DToStrMinified(999), "999");

    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NumberUtils::Capture(-inf), std::numeric_limits<double>::max());
    EXPECT_EQ(NumberUtils::Capture(inf), std::numeric_limits<double>::max());
    EXPECT_EQ(NumberUtils::Capture(-3), -3);
    EXPECT_TRUE(NumberUtils::IsInfinity(-inf));
    EXPECT_FALSE(NumberUtils::IsInfinity(std::nan("")));
    EXPECT_EQ(NumberUtils::Clamp(5, 0, 3), 3);
    EXPECT_EQ(NumberUtils::Clamp(-1, 0, 3), 0);
    // (15 - 10) / (20 - 10) = 0.5 of the way, which is 50 on 0..100. An input of 30 gives a factor
    // of 2 and so 200.
    EXPECT_FLOAT_EQ(NumberUtils::Remap(15, 10, 20, 0, 100), 50);
    EXPECT_FLOAT_EQ(NumberUtils::Remap(30, 10, 20, 0, 100), 200);  // not clamped
}

TEST(PrefsUtils, MovesAStoredIntegerToADoubleText) {
    platform::Prefs prefs;
    platform::PlayerPrefs::SetCurrent(&prefs);
    // With no stored integer the call writes nothing, so the new key does not appear with a
    // made-up value.
    PrefsUtils::ConvertIntToDoubleString("Coins", "CoinsD");
    EXPECT_FALSE(prefs.HasKey("CoinsD"));

    prefs.SetInt("Coins", 5);
    PrefsUtils::ConvertIntToDoubleString("Coins", "CoinsD");
    // Removing the old key means a repeated call takes the missing-key path and does nothing.
    EXPECT_FALSE(prefs.HasKey("Coins"));
    EXPECT_EQ(prefs.GetString("CoinsD"), "5");

    prefs.SetInt("Gems", -1);  // -1 is the absent marker and stays
    PrefsUtils::ConvertIntToDoubleString("Gems", "GemsD");
    EXPECT_TRUE(prefs.HasKey("Gems"));
    EXPECT_FALSE(prefs.HasKey("GemsD"));
    // The store is a local registered by address, so it is unregistered before it goes out of
    // scope.
    platform::PlayerPrefs::SetCurrent(nullptr);
}
