/*
 * Pins down the text codec: the exact form each kind is written in, the texts it is read from, the
 * error raised for bad input and the way current values are compared with stored ones. Integers,
 * bools and characters are read strictly and throw, while floating kinds and decimals fall back to
 * zero. Compound values mix the two, throwing when parts are missing but reading a bad part as
 * zero. Collections pass each piece to the same single-value conversions, so those rules carry
 * over to them. The tests share no state and can run in any order.
 */
#include "framework/serialization/SerializationUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace KeldoGames::Serialization;
using SU = SerializationUtils;

namespace codec_test {
// Types the codec does not support. Their namespace is a named one because the tests compare the
// full type name in the error message.
enum class Mood { Calm, Angry };
struct Point {
    int x, y;
};
}  // namespace codec_test

namespace {

// The text must be a valid decimal, since the parse result is dereferenced unchecked. Going
// through text keeps expected values exact, where a double literal could not hold them.
Decimal Dec(const char* text) { return *Decimal::Parse(text); }

// Turns a thrown message into a value that can be compared. If nothing is thrown the placeholder
// text comes back, so the comparison fails with a readable difference.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(SerializationUtils, WritesEveryKindInItsStoredForm) {
    struct Case {
        std::string written;
        const char* expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Rounding happens twice. 1.2345678f becomes 1.234568 at seven significant digits and is then
    // padded to 1.2345680; the double 123456789.123456789 becomes 123456789.123457 at fifteen and
    // ends as 123456789.1234570. The quaternion constructor takes w first but the text has it
    // last, so (1, 0, 0, 0) is written with its 1 at the end. The last row differs from a plain
    // integer, which is written without decimal places.
    const Case cases[] = {
        {SU::FromObjectToString(std::string("plain text")), "plain text"},
        {SU::FromObjectToString(std::optional<std::string>()), "Nil"},
        {SU::FromObjectToString(nullptr), "Nil"},
        {SU::FromObjectToString(static_cast<const char*>(nullptr)), "Nil"},
        {SU::FromObjectToString(true), "True"},
        {SU::FromObjectToString(false), "False"},
        {SU::FromObjectToString(std::uint8_t{255}), "255"},
        {SU::FromObjectToString(std::int8_t{-128}), "-128"},
        {SU::FromObjectToString(std::int16_t{-32768}), "-32768"},
        {SU::FromObjectToString(std::uint16_t{65535}), "65535"},
        {SU::FromObjectToString(std::int32_t{-5}), "-5"},
        {SU::FromObjectToString(std::uint32_t{4294967295u}), "4294967295"},
        {SU::FromObjectToString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {SU::FromObjectToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {SU::FromObjectToString(u'A'), "A"},
        {SU::FromObjectToString(u'\u00e9'), "\u00e9"},
        {SU::FromObjectToString(char16_t{0xD800}), "\uFFFD"},  // a lone surrogate has no UTF-8 form
        // floats: 7 significant digits, then seven places
        {SU::FromObjectToString(1.5f), "1.5000000"},
        {SU::FromObjectToString(0.1f), "0.1000000"},
        {SU::FromObjectToString(1.2345678f), "1.2345680"},
        {SU::FromObjectToString(123456.789f), "123456.8000000"},
        {SU::FromObjectToString(1234566.5f), "1234567.0000000"},  // an exact tie goes away from zero
        {SU::FromObjectToString(-1234566.5f), "-1234567.0000000"},
        {SU::FromObjectToString(-0.25f), "-0.2500000"},
        {SU::FromObjectToString(3.4028235e38f), "340282300000000000000000000000000000000.0000000"},
        {SU::FromObjectToString(nan), "NaN"},
        {SU::FromObjectToString(inf), "Infinity"},
        {SU::FromObjectToString(-inf), "-Infinity"},
        // doubles: 15 significant digits, then seven places
        {SU::FromObjectToString(0.1), "0.1000000"},
        {SU::FromObjectToString(123456789.123456789), "123456789.1234570"},
        {SU::FromObjectToString(1.0 / 3.0), "0.3333333"},
        {SU::FromObjectToString(5e-8), "0.0000001"},  // half of the last place goes away from zero
        {SU::FromObjectToString(4.9e-8), "0.0000000"},
        {SU::FromObjectToString(-1e-9), "0.0000000"},  // no sign on a written zero
        {SU::FromObjectToString(-0.0), "0.0000000"},
        {SU::FromObjectToString(0.99999999), "1.0000000"},
        // decimals: exact, half away from zero
        {SU::FromObjectToString(Dec("1.5")), "1.5000000"},
        {SU::FromObjectToString(Dec("0.00000005")), "0.0000001"},
        {SU::FromObjectToString(Dec("-0.00000005")), "-0.0000001"},
        {SU::FromObjectToString(Dec("0.000000049999")), "0.0000000"},
        {SU::FromObjectToString(Dec("79228162514264337593543950335")), "79228162514264337593543950335.0000000"},
        // compounds
        {SU::FromObjectToString(glm::vec2(1, 2)), "(1.0000000, 2.0000000)"},
        {SU::FromObjectToString(glm::vec3(1, 2, 3)), "(1.0000000, 2.0000000, 3.0000000)"},
        {SU::FromObjectToString(glm::vec4(-0.5f, 0, 2.25f, 1e-9f)), "(-0.5000000, 0.0000000, 2.2500000, 0.0000000)"},
        {SU::FromObjectToString(glm::quat(1, 0, 0, 0)), "(0.0000000, 0.0000000, 0.0000000, 1.0000000)"},
        {SU::FromObjectToString(platform::Color(1, 0, 0, 1)), "RGBA(1.0000000, 0.0000000, 0.0000000, 1.0000000)"},
        {SU::FromFormattableToString(7), "7.0000000"},
    };
    // The texts were already made while the table was built, so a conversion that throws ends the
    // test before this loop. A mere mismatch is reported and the remaining rows still run.
    for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(SerializationUtils, ReadsTheStrictKindsOrRaisesFormatAndOverflowErrors) {
    // An integer may have white space around it and one sign directly before its digits.
    EXPECT_EQ(SU::FromStringToObject<std::int32_t>(" 42 "), 42);
    EXPECT_EQ(SU::FromStringToObject<std::int32_t>("\t+7\n"), 7);
    EXPECT_EQ(SU::FromStringToObject<std::int32_t>("-2147483648"), std::numeric_limits<std::int32_t>::min());
    // Leading zeros do not count towards the range, so a text longer than any 32-bit number can
    // still be 1.
    EXPECT_EQ(SU::FromStringToObject<std::int32_t>("000000000000000000001"), 1);
    // A minus sign is acceptable for an unsigned kind as long as the value is zero. "-1" below is
    // well formed too, and so fails on range and not on format.
    EXPECT_EQ(SU::FromStringToObject<std::uint32_t>("-0"), 0u);
    EXPECT_EQ(SU::FromStringToObject<std::int64_t>("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(SU::FromStringToObject<std::uint64_t>("18446744073709551615"),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(SU::FromStringToObject<std::int8_t>("-128"), -128);
    EXPECT_EQ(SU::FromStringToObject<std::uint16_t>("65535"), 65535);
    EXPECT_TRUE(SU::FromStringToObject<bool>("true"));
    EXPECT_TRUE(SU::FromStringToObject<bool>(" TRUE "));
    EXPECT_FALSE(SU::FromStringToObject<bool>("fAlSe\t"));
    EXPECT_EQ(SU::FromStringToObject<char16_t>("A"), u'A');
    // Three bytes of UTF-8 but a single UTF-16 unit, which is what counts here.
    EXPECT_EQ(SU::FromStringToObject<char16_t>("\u20ac"), u'\u20ac');

    // The last entry is far out of range and also ends in a letter. It must raise the format
    // error, so the form of the whole text matters before its size does.
    const char* intFormatErrors[] = {"abc", "", " ", "1.0", "1,000", "- 5", "5-", "0x10", "1e3", "++1", "12a",
                                     "99999999999999999999999x"};
    for (const char* text : intFormatErrors)
        EXPECT_THROW(SU::FromStringToObject<std::int32_t>(text), FormatError) << text;
    EXPECT_EQ(ErrorOf([] { SU::FromStringToObject<std::int32_t>("abc"); }), "'abc' is not a valid std::int32_t");

    // The range checks sit just outside the limits: 2147483647 is the largest value, so 2147483648
    // must already fail.
    EXPECT_THROW(SU::FromStringToObject<std::int32_t>("2147483648"), OverflowError);
    EXPECT_THROW(SU::FromStringToObject<std::int32_t>("-2147483649"), OverflowError);
    // Too large for 64 bits as well, so a reader that lets a wider integer wrap around would miss
    // it.
    EXPECT_THROW(SU::FromStringToObject<std::int32_t>("100000000000000000000000000000"), OverflowError);
    EXPECT_THROW(SU::FromStringToObject<std::uint32_t>("-1"), OverflowError);
    EXPECT_THROW(SU::FromStringToObject<std::uint8_t>("256"), OverflowError);
    EXPECT_THROW(SU::FromStringToObject<std::int8_t>("-129"), OverflowError);
    EXPECT_THROW(SU::FromStringToObject<std::int64_t>("9223372036854775808"), OverflowError);
    EXPECT_THROW(SU::FromStringToObject<std::uint64_t>("18446744073709551616"), OverflowError);
    EXPECT_EQ(ErrorOf([] { SU::FromStringToObject<std::uint8_t>("300"); }), "'300' is outside the range of std::uint8_t");

    for (const char* text : {"yes", "1", "", "tru e", "Nil"})
        EXPECT_THROW(SU::FromStringToObject<bool>(text), FormatError) << text;
    // The emoji is one character but needs two UTF-16 units, so it does not fit. The last two
    // texts are not complete UTF-8 sequences.
    for (const char* text : {"", "AB", "\U0001F600", "\xff", "\xc3"})
        EXPECT_THROW(SU::FromStringToObject<char16_t>(text), FormatError) << text;
}

TEST(SerializationUtils, ReadsFloatingKindsLenientlyAsZeroOnFailure) {
    struct Case {
        const char* text;
        double expected;
    };
    // Commas are dropped once a digit has come and before the point, however they are grouped, so
    // "1,5" is 15 and not one and a half. A comma at the start or after the point makes the whole
    // text invalid and gives 0. No valid prefix is kept either: "1.5.5" is 0, not 1.5.
    const Case cases[] = {
        {"1.5000000", 1.5}, {"1,5", 15},       {"1,,5", 15},     {"1,234.5", 1234.5}, {" -1.5e2 ", -150},
        {"+.5", 0.5},       {"1.", 1},         {"5E+2", 500},    {"abc", 0},          {"", 0},
        {",5", 0},          {"1.5.5", 0},      {"1e", 0},        {"- 1", 0},          {"1.5,0", 0},
        {"1e-400", 0},      {"0x1p3", 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SU::FromStringToObject<float>(c.text), static_cast<float>(c.expected)) << c.text;
        EXPECT_DOUBLE_EQ(SU::FromStringToObject<double>(c.text), c.expected) << c.text;
    }
    // Compared exactly, where the loop above allows a few units in the last place. The text must
    // give the very double that the literal 0.1 does.
    EXPECT_EQ(SU::FromStringToObject<double>("0.1000000"), 0.1);
    EXPECT_TRUE(std::isnan(SU::FromStringToObject<float>("NaN")));
    EXPECT_EQ(SU::FromStringToObject<double>(" infinity "), std::numeric_limits<double>::infinity());
    EXPECT_EQ(SU::FromStringToObject<float>("-Infinity"), -std::numeric_limits<float>::infinity());
    // A well-formed number that is too large becomes infinity and not zero: 1e39 is above the
    // largest float, about 3.4e38.
    EXPECT_EQ(SU::FromStringToObject<float>("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(SU::FromStringToObject<double>("-1e400"), -std::numeric_limits<double>::infinity());
    // The length is given explicitly because a plain C string would end at the first NUL and the
    // padding would never reach the reader.
    EXPECT_EQ(SU::FromStringToObject<float>(std::string_view("1.5\0\0", 5)), 1.5f);  // NUL padding

    // Decimal: number style, no exponent, trailing sign allowed.
    EXPECT_EQ(SU::FromStringToObject<Decimal>("1,234.5678"), Dec("1234.5678"));
    EXPECT_EQ(SU::FromStringToObject<Decimal>(" +3.25 "), Dec("3.25"));
    EXPECT_EQ(SU::FromStringToObject<Decimal>("5-"), Dec("-5"));
    // The exponent makes the whole text invalid, so the result is zero and not the 1 in front of
    // it.
    EXPECT_EQ(SU::FromStringToObject<Decimal>("1e5"), Decimal());
    EXPECT_EQ(SU::FromStringToObject<Decimal>("abc"), Decimal());
    // A sign may stand before or after the digits, but not in both places.
    EXPECT_EQ(SU::FromStringToObject<Decimal>("-5-"), Decimal());
    EXPECT_EQ(SU::FromStringToObject<Decimal>("79228162514264337593543950336"), Decimal());  // too large
    EXPECT_EQ(SU::FromStringToObject<Decimal>("0.00000000000000000000000000001"), Decimal());
    // Twenty-nine decimal places go in and twenty-eight are kept, so the final 5 rounds the ending
    // 6789 up to 6790.
    EXPECT_EQ(SU::FromStringToObject<Decimal>("1.23456789012345678901234567895").ToFixedString(28),
              "1.2345678901234567890123456790");
    // Equality goes by value, so trailing zeros and the sign of a zero make no difference.
    EXPECT_EQ(Dec("1.5"), Dec("1.50"));
    EXPECT_EQ(Dec("-0"), Dec("0"));
    EXPECT_FALSE(Dec("1.5") == Dec("-1.5"));
}

TEST(SerializationUtils, ReadsCompoundsByDroppingTheEnclosingCharacters) {
    EXPECT_EQ(SU::FromStringToObject<glm::vec3>("(1.0000000, 2.0000000, 3.0000000)"), glm::vec3(1, 2, 3));
    // The first and last characters are removed without being looked at, so brackets do as well as
    // parentheses. The space after a comma is optional.
    EXPECT_EQ(SU::FromStringToObject<glm::vec3>("[1,2,3]"), glm::vec3(1, 2, 3));
    EXPECT_EQ(SU::FromStringToObject<glm::vec3>("(1, 2, 3, 4)"), glm::vec3(1, 2, 3));  // extra parts ignored
    EXPECT_EQ(SU::FromStringToObject<glm::vec3>("(1, x, 3)"), glm::vec3(1, 0, 3));     // a bad part is 0
    // Each comma separates parts here, so this has the three parts 1, 5 and 2, and the first two
    // are used. A comma inside a number cannot be expressed in a compound.
    EXPECT_EQ(SU::FromStringToObject<glm::vec2>("(1,5, 2)"), glm::vec2(1, 5));
    EXPECT_EQ(SU::FromStringToObject<glm::vec4>("(1, 2, 3, 4)"), glm::vec4(1, 2, 3, 4));
    // The text order is x, y, z, w. The next line spells the members out so the check does not
    // depend on the constructor's w-first order.
    glm::quat q = SU::FromStringToObject<glm::quat>("(0.1, 0.2, 0.3, 0.9)");
    EXPECT_EQ(glm::vec4(q.x, q.y, q.z, q.w), glm::vec4(0.1f, 0.2f, 0.3f, 0.9f));
    EXPECT_EQ(SU::FromStringToObject<platform::Color>("RGBA(1.0000000, 0.0000000, 0.0000000, 1.0000000)"),
              platform::Color(1, 0, 0, 1));
    // Exactly five leading characters are dropped for a colour, whatever they are.
    EXPECT_EQ(SU::FromStringToObject<platform::Color>("xxxxx1,2,3,4)"), platform::Color(1, 2, 3, 4));

    // Too few parts is an error, while a part that is present but unreadable was accepted as 0
    // above.
    EXPECT_THROW(SU::FromStringToObject<glm::vec3>("(1, 2)"), FormatError);
    EXPECT_THROW(SU::FromStringToObject<glm::vec2>("()"), FormatError);
    // Texts too short to have two enclosing characters must end in the format error, not in an
    // out-of-range substring.
    EXPECT_THROW(SU::FromStringToObject<glm::vec2>("("), FormatError);
    EXPECT_THROW(SU::FromStringToObject<glm::vec2>(""), FormatError);
    EXPECT_THROW(SU::FromStringToObject<platform::Color>("RGBA("), FormatError);
    // Without its first five characters and its last one this is ", 3, 4", which cannot supply
    // four parts.
    EXPECT_THROW(SU::FromStringToObject<platform::Color>("(1, 2, 3, 4)"), FormatError);  // prefix eats "(1, 2"
    EXPECT_EQ(ErrorOf([] { SU::FromStringToObject<glm::vec3>("(1, 2)"); }),
              "'(1, 2)' has 2 of the 3 parts of a glm::vec3");
}

TEST(SerializationUtils, TextsAndMissingTexts) {
    // Only the exact spelling stands for a missing text; in lower case it is an ordinary one.
    EXPECT_EQ(SU::FromStringToObject<std::optional<std::string>>("Nil"), std::nullopt);
    EXPECT_EQ(SU::FromStringToObject<std::optional<std::string>>("nil"), "nil");
    // A plain string has no missing state, so the marker reads as empty. A real text "Nil"
    // therefore does not survive a round trip.
    EXPECT_EQ(SU::FromStringToObject<std::string>("Nil"), "");
    // Texts keep their outer white space, unlike numbers and bools.
    EXPECT_EQ(SU::FromStringToObject<std::string>("  spaced  "), "  spaced  ");
    EXPECT_EQ(SU::FromObjectToString(std::optional<int>(3)), "3");
    EXPECT_EQ(SU::FromObjectToString(std::optional<int>()), "Nil");
}

TEST(SerializationUtils, RoundTripsEveryKind) {
    // Compares with plain equality and no tolerance, so the values passed below must fit the
    // digits the stored form keeps.
    auto trip = [](const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        return SU::FromStringToObject<T>(SU::FromObjectToString(value)) == value;
    };
    // The "!" separates names from values in a stored record, but the conversion of a single value
    // leaves it alone.
    EXPECT_TRUE(trip(std::string("a b!c")));
    EXPECT_TRUE(trip(std::optional<std::string>()));
    EXPECT_TRUE(trip(true));
    EXPECT_TRUE(trip(std::numeric_limits<std::int64_t>::min()));
    EXPECT_TRUE(trip(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_TRUE(trip(std::int16_t{-300}));
    EXPECT_TRUE(trip(u'\uffee'));
    EXPECT_TRUE(trip(Dec("-12345.6789")));
    EXPECT_TRUE(trip(0.1f));
    EXPECT_TRUE(trip(-1234.5f));
    // Nine significant digits: fine for a double, which keeps fifteen, but a float would be stored
    // rounded to seven.
    EXPECT_TRUE(trip(1234567.25));
    // 1000.125 uses all seven significant digits a float is stored with; one more digit and the
    // trip would no longer be exact.
    EXPECT_TRUE(trip(glm::vec3(-1.5f, 2.25f, 1000.125f)));
    EXPECT_TRUE(trip(platform::Color(0.5f, 0.25f, 0.125f, 1)));
    EXPECT_TRUE(trip(glm::quat(0.5f, -0.5f, 0.5f, -0.5f)));
}

TEST(SerializationUtils, CollectionsJoinWithHashAndDropEmptyPieces) {
    std::vector<platform::Color> colours{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    std::string text = SU::FromCollectionToString(colours);
    EXPECT_EQ(text,
              "RGBA(1.0000000, 0.0000000, 0.0000000, 1.0000000)#RGBA(0.0000000, 1.0000000, 0.0000000, 1.0000000)#"
              "RGBA(0.0000000, 0.0000000, 1.0000000, 0.5000000)");
    EXPECT_EQ(SU::FromStringToList<platform::Color>(text), colours);
    // An empty collection is written as empty text, and empty text reads back as an empty list and
    // not as one empty element.
    EXPECT_EQ(SU::FromCollectionToString(std::vector<platform::Color>{}), "");
    EXPECT_TRUE(SU::FromStringToList<platform::Color>("").empty());

    // bool lists, whose vector hands out proxies instead of references.
    const std::vector<bool> flags{true, false, true};
    EXPECT_EQ(SU::FromCollectionToString(flags), "True#False#True");
    // Each piece follows the rules of a single bool, so case and outer white space do not matter.
    EXPECT_EQ(SU::FromStringToList<bool>("True#false# TRUE "), flags);
    EXPECT_EQ(SU::FromStringToArray<bool>(SU::FromCollectionToString(flags)), flags);

    EXPECT_EQ(SU::FromCollectionToString(std::vector<std::string>{"a", "", "b"}), "a##b");
    // Three elements were written but two come back. Empty texts lose their place in a collection,
    // and the elements after them move up.
    EXPECT_EQ(SU::FromStringToArray<std::string>("a##b"), (std::vector<std::string>{"a", "b"}));
    std::vector<std::optional<std::string>> withMissing{std::nullopt, "x"};
    // A missing text is written as a marker and not as nothing, so unlike an empty one it keeps
    // its place.
    EXPECT_EQ(SU::FromCollectionToString(withMissing), "Nil#x");
    EXPECT_EQ(SU::FromStringToArray<std::optional<std::string>>("Nil#x"), withMissing);
    EXPECT_EQ(SU::FromCollectionToString(std::vector<bool>{true, false}), "True#False");
    EXPECT_EQ(SU::FromCollectionToString(std::array<int, 3>{1, 2, 3}), "1#2#3");
    // A separator at the start, at the end or doubled only makes empty pieces, and those are
    // dropped before the conversion to int, which would throw on them.
    EXPECT_EQ(SU::FromStringToArray<int>("#1#2##3#"), (std::vector<int>{1, 2, 3}));
    EXPECT_GE(SU::FromStringToList<int>("1#2#3").capacity(), 3u);
    // One bad piece fails the whole call, so no shortened list comes back.
    EXPECT_THROW(SU::FromStringToArray<int>("1#x"), FormatError);
}

TEST(SerializationUtils, RefusesOtherKindsNamingTheirFullTypeName) {
    // Calls with unsupported types compile and are refused when they run, which is why the tests
    // look for a thrown message.
    EXPECT_EQ(ErrorOf([] { SU::FromObjectToString(codec_test::Mood::Calm); }),
              "Type 'codec_test::Mood' is not supported.");
    EXPECT_EQ(ErrorOf([] { SU::FromStringToObject<codec_test::Point>("1"); }),
              "Type 'codec_test::Point' is not supported.");
    // The single-value function does not take a collection, even one whose elements are supported;
    // those go through FromCollectionToString.
    EXPECT_EQ(ErrorOf([] { SU::FromObjectToString(std::vector<int>{1}); }),
              "Type 'std::vector<int, std::allocator<int> >' is not supported.");
    // Of long and long long, the one that is not std::int64_t on this target
    // (long long natively, long on the web) is no stored kind.
    using OtherInteger = std::conditional_t<std::is_same_v<long long, std::int64_t>, long, long long>;
    // Follows the same choice as the alias above, so the expected message fits either platform.
    const std::string otherName = std::is_same_v<OtherInteger, long> ? "long" : "long long";
    EXPECT_EQ(ErrorOf([] { SU::FromStringToObject<OtherInteger>("1"); }), "Type '" + otherName + "' is not supported.");
    // A char is refused although char16_t and the 8-bit integers are stored kinds, since it is a
    // type distinct from them.
    EXPECT_EQ(ErrorOf([] { SU::FromObjectToString('c'); }), "Type 'char' is not supported.");
    // The refusal comes from converting an element, which is why the empty vector of the same type
    // below is written without an error.
    EXPECT_THROW(SU::FromCollectionToString(std::vector<codec_test::Mood>{codec_test::Mood::Angry}),
                 NotSupportedError);
    EXPECT_EQ(SU::FromCollectionToString(std::vector<codec_test::Mood>{}), "");  // nothing to write

    // Asks by run-time type information. The loop goes over pointers because type_info objects
    // cannot be copied into a list.
    for (const std::type_info* type :
         {&typeid(std::string), &typeid(bool), &typeid(std::uint8_t), &typeid(std::int8_t), &typeid(std::int16_t),
          &typeid(std::uint16_t), &typeid(std::int32_t), &typeid(std::uint32_t), &typeid(std::int64_t),
          &typeid(std::uint64_t), &typeid(char16_t), &typeid(Decimal), &typeid(double), &typeid(float),
          &typeid(glm::vec2), &typeid(glm::vec3), &typeid(glm::vec4), &typeid(glm::quat), &typeid(platform::Color)})
        EXPECT_TRUE(SU::IsTypeSupported(*type)) << type->name();
    // The integer vector is here because only the float vectors are stored kinds.
    for (const std::type_info* type : {&typeid(std::vector<int>), &typeid(OtherInteger), &typeid(char),
                                       &typeid(codec_test::Mood), &typeid(int*), &typeid(glm::ivec3)})
        EXPECT_FALSE(SU::IsTypeSupported(*type)) << type->name();
    // The same question answered at compile time, so a wrong answer here stops the build and not
    // just the test.
    static_assert(SU::IsTypeSupported<glm::quat>() && !SU::IsTypeSupported<std::vector<float>>());
}

TEST(SerializationUtils, ComparesCurrentValuesWithStoredOnes) {
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(3, 3));
    EXPECT_FALSE(SU::CompareValueWithSerializedValue(3, 4));
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(0.1f, 0.1f));
    EXPECT_FALSE(SU::CompareValueWithSerializedValue(0.1f, 0.1000001f));  // no rounding for numbers
    // NaN is unequal to itself under ==, so comparing that way would make an unchanged NaN look
    // changed.
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(std::nanf(""), std::nanf("")));
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(Dec("1.5"), Dec("1.50")));
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(std::string("a"), std::string("a")));
    // Missing values, and values of another kind.
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(typeid(std::string), std::any(), std::any()));
    // Two missing values are equal, but a missing one never equals a present one.
    EXPECT_FALSE(SU::CompareValueWithSerializedValue(typeid(std::string), std::any(std::string("a")), std::any()));
    // Both hold the number 1, but the second is of another type than the one named, and no
    // conversion is attempted.
    EXPECT_FALSE(SU::CompareValueWithSerializedValue(typeid(int), std::any(1), std::any(std::int64_t{1})));

    // Vectors and colours within 1e-5 after a trip through text.
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.000001f)));
    // 0.12345678 is stored as 0.1234568, so after the trip through text no difference is left.
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(glm::vec2(0.12345678f, 0), glm::vec2(0.1234568f, 0)));
    // The difference of 0.0001 is ten times the tolerance and survives the rounding.
    EXPECT_FALSE(SU::CompareValueWithSerializedValue(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.0001f)));
    // The trip through text keeps 7 significant digits: 1234.5678 is stored as
    // 1234.568, and compares equal to it, as the stored value it would become.
    EXPECT_EQ(SU::FromVector2ToString(glm::vec2(1234.5678f, 0)), "(1234.5680000, 0.0000000)");
    // The raw values differ by about 0.0002, twenty times the tolerance, so this passes only
    // because the text trip comes before the comparison.
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(glm::vec2(1234.5678f, 0), glm::vec2(1234.568f, 0)));
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(platform::Color(0.5f, 0, 0, 1), platform::Color(0.5f, 0, 0, 1)));
    const glm::quat big(1234.5678f, 0, 0, 0);  // not a unit rotation: only the text trip makes the dot exceed 1 - 1e-6
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(big, glm::quat(1234.568f, 0, 0, 0)));
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(platform::Color(1, 0, 0, 1), platform::Color(1, 0, 0, 1)));
    // Alpha counts like the other channels; here it is the only one that differs.
    EXPECT_FALSE(SU::CompareValueWithSerializedValue(platform::Color(1, 0, 0, 1), platform::Color(1, 0, 0, 0.99f)));
    // Rotations by their dot product: the same turn, not the opposite sign.
    glm::quat q = glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, 0.2f));
    EXPECT_TRUE(SU::CompareValueWithSerializedValue(q, q));
    // Both describe the same rotation in space, but their dot product is -1, so the negated one
    // counts as a change.
    EXPECT_FALSE(SU::CompareValueWithSerializedValue(q, -q));
    // The dot product is about 0.9988 here, which is below the limit of 1 - 1e-6.
    EXPECT_FALSE(SU::CompareValueWithSerializedValue(q, glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, 0.25f))));

    // The two values are equal, and the call still raises the error instead of answering true.
    EXPECT_EQ(ErrorOf([] { SU::CompareValueWithSerializedValue(codec_test::Mood::Calm, codec_test::Mood::Calm); }),
              "Type 'codec_test::Mood' is not supported.");
}
