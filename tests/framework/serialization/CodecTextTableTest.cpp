// The texts the codec and the number formatting write and read for a fixed set
// of values, compared byte for byte with the stored table in tests/web/codec.
// The same test runs natively and as WebAssembly under node, so both targets
// are held to one table; with GOBBLE_CODEC_TABLE_OUT set it also writes the
// table it made to that file (tests/web/codec_node.sh compares the two).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/serialization/Decimal.h"
#include "framework/serialization/DoubleText.h"
#include "framework/serialization/SerializationUtils.h"
#include "framework/utilities/LongInt.h"
#include "framework/utilities/NumberUtils.h"

namespace {

using namespace KeldoGames;
using namespace KeldoGames::Serialization;
using SU = SerializationUtils;

// The zero-padded lower-case text has a fixed width, so columns line up and leading zero bits stay
// visible: the float pattern of 0.0f at width 8 gives 00000000. The longest result, 16 digits and
// the terminator, fits the 24 bytes.
std::string Hex(std::uint64_t bits, int width) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*llx", width, static_cast<unsigned long long>(bits));
    return text;
}

std::string BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    return Hex(bits, 16);
}

// A float needs its own overload, since passing it as a double would widen it and print 16 digits
// of another pattern; 1.0f gives 3f800000.
std::string BitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return Hex(bits, 8);
}

// The text ends at the returned pointer, not at a terminator, so the string is built from the two
// pointers.
std::string Shortest(double value) {
    char buffer[400];
    return std::string(buffer, DoubleText::ToChars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string Shortest(float value) {
    char buffer[400];
    return std::string(buffer, DoubleText::ToChars(buffer, buffer + sizeof buffer, value).ptr);
}

// The longest text asked for here is -DBL_MAX in fixed form with 7 decimals: a sign, 309 digits,
// the point and 7 more, 318 characters, well inside the buffer.
std::string Formatted(double value, std::chars_format format, int precision) {
    std::string buffer(1200, '\0');
    return std::string(buffer.data(),
                       DoubleText::ToChars(buffer.data(), buffer.data() + buffer.size(), value, format, precision).ptr);
}

// The error by name: the numbers of errc differ between C libraries.
const char* ErrorName(std::errc ec) {
    if (ec == std::errc()) return "ok";
    if (ec == std::errc::invalid_argument) return "invalid";
    if (ec == std::errc::result_out_of_range) return "range";
    return "other";
}

// Joins characters taken, error and bits for both types, so "1e" becomes 1/ok/3ff0000000000000
// 1/ok/3f800000. Both values start at -7; where a read leaves its target alone, the bits stay
// c01c000000000000 and c0e00000, which shows that nothing was stored.
std::string Read(const std::string& text) {
    double d = -7;
    float f = -7;
    auto rd = DoubleText::FromChars(text.data(), text.data() + text.size(), d);
    auto rf = DoubleText::FromChars(text.data(), text.data() + text.size(), f);
    return std::to_string(rd.ptr - text.data()) + "/" + ErrorName(rd.ec) + "/" + BitsOf(d) +
           " " + std::to_string(rf.ptr - text.data()) + "/" + ErrorName(rf.ec) + "/" +
           BitsOf(f);
}

// FNV-1a over the texts of many values: one line that differs if any text does.
class Digest {
public:
    void Add(const std::string& text) {
        // The loop variable is unsigned so that a byte above 127 is not sign-extended into the
        // high bits of the hash. The product wraps modulo 2^64, which is defined for unsigned
        // types.
        for (unsigned char c : text) _hash = (_hash ^ c) * 1099511628211ull;
        // The extra byte marks the end of a text and cannot occur in these ASCII texts. Without
        // it, adding "1" and "23" would give the same hash as "12" and "3".
        _hash = (_hash ^ 0xff) * 1099511628211ull;
        ++_count;
    }
    std::string Line(const char* name) const { return std::string(name) + " " + std::to_string(_count) + " " + Hex(_hash, 16); }

private:
    std::uint64_t _hash = 14695981039346656037ull;
    int _count = 0;
};

// Finite values only; MakeTable appends the infinities and NaN. The order here is the order of the
// blocks in the table, so inserting or moving a value changes the stored file too.
std::vector<double> TableValues() {
    std::vector<double> values = {0.0, -0.0, 1e-320, 5e-324, DBL_MIN, DBL_MAX, -DBL_MAX, FLT_MIN, FLT_MAX,
                                  0.1, 0.2, 0.3, 1.0 / 3, -2.0 / 3, 0.5, 1.5, 2.5, 0.125, 2.675, 1.005,
                                  9007199254740993.0, 1 + std::ldexp(1.0, -17), std::ldexp(1.0, 405),
                                  1152921504606846976.0, 123456789012345678.0, 1e21, 1e23, 999999.5,
                                  999999.6, 1234567.0, 0.0166666675, 1.1f, 0.7f, 3.14159274f, 1e-7, 5e-8,
                                  4.9999999e-8, 0.00000005, 1234.56789, -0.00000004, 12345678.9};
    for (int e = -30; e <= 30; ++e) values.push_back(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr));
    return values;
}

std::string MakeTable() {
    std::ostringstream out;
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = TableValues();
    values.push_back(inf);
    values.push_back(-inf);
    values.push_back(std::numeric_limits<double>::quiet_NaN());

    for (double v : values) {
        // The float columns show the narrowed value, so 1e-320, too small for a float, appears
        // there as zero.
        const float f = static_cast<float>(v);
        // The fixed text is cut to 80 characters because DBL_MAX alone would put 309 digits before
        // the point on this line.
        out << "value " << BitsOf(v) << "\n"
            << "  shortest " << Shortest(v) << " | float " << Shortest(f) << "\n"
            << "  g17 " << Formatted(v, std::chars_format::general, 17) << " | e16 "
            << Formatted(v, std::chars_format::scientific, 16) << " | f7 "
            << Formatted(v, std::chars_format::fixed, 7).substr(0, 80) << "\n"
            << "  codec double " << SU::FromObjectToString(v) << " | float " << SU::FromObjectToString(f) << "\n"
            << "  DToStr " << NumberUtils::DToStr(v) << " | minified " << NumberUtils::DToStrMinified(v)
            << " | Minify " << LongInt::MinifyDouble(v) << " | Minify6 " << LongInt::Minify6DigitsDouble(v) << "\n";
        // What the stored text reads back as.
        out << "  reread double " << BitsOf(SU::FromStringToObject<double>(SU::FromObjectToString(v))) << " | float "
            << BitsOf(SU::FromStringToObject<float>(SU::FromObjectToString(f))) << " | DToStr "
            << BitsOf(NumberUtils::StrToD(NumberUtils::DToStr(v))) << "\n";
    }
    const glm::vec3 vector{0.1f, -2.5f, 1e-8f};
    const glm::quat rotation{0.7071068f, 0.0f, -0.7071068f, 1e20f};
    const platform::Color colour{1.0f, 0.5f, 1.0f / 3.0f, 0.0f};
    out << "vector " << SU::FromObjectToString(vector) << "\n"
        << "rotation " << SU::FromObjectToString(rotation) << "\n"
        << "colour " << SU::FromObjectToString(colour) << "\n"
        << "decimal " << SU::FromObjectToString(*Decimal::Parse("-79228162514264337593543950335")) << " "
        << SU::FromObjectToString(*Decimal::Parse("0.00000005")) << " "
        << BitsOf(Decimal::Parse("1.0000000000000000000000000001")->ToDouble()) << "\n";

    // Texts as they may stand in stored data, read by the codec and by the raw reader.
    const char* texts[] = {"1.5000000", " -2.2500000 ", "1,234.5", "1e-7", "1E+400", "-1e-400", "NaN", "-Infinity",
                           "infinity", "0x1", "+1", " 1", "1e", ".", "e5", "inf", "nan(1)", "--1", "1.2.3",
                           "3.4028235e38", "3.4028236e38", "2.4703282292062328e-324", "0.1000000000000000055511151231257827021181583404541015625"};
    // Both readers get the same text, so the table records where they part. The raw reader, for
    // example, takes nothing from " 1" and just the first character of "1,234.5".
    for (const char* t : texts) {
        out << "text \"" << t << "\"\n"
            << "  codec double " << BitsOf(SU::FromStringToObject<double>(t)) << " | float "
            << BitsOf(SU::FromStringToObject<float>(t)) << " | raw " << Read(t) << "\n";
    }

    // A seeded sweep of values of every kind, one digest line per form.
    std::mt19937_64 random(20261224);
    // One digest per form, so that a differing line tells which form changed although the single
    // text is not shown.
    Digest shortest, single, general, scientific, codec, reread;
    for (int i = 0; i < 40000; ++i) {
        // The standard fixes the output of mt19937_64 for a given seed, so both targets see the
        // same patterns, NaNs, infinities and subnormals included.
        const std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, 8);
        // At most eight digits from the low part, scaled by the top six bits: 0 to 63 less 40
        // gives 10^-40 to 10^23. The product stays below 1e31, within the range of the float made
        // from it.
        const double few = static_cast<double>(bits % 100000000) * std::pow(10.0, static_cast<int>(bits >> 58) - 40);
        const float f = static_cast<float>(few);
        const std::string s = Shortest(v);
        shortest.Add(s);
        single.Add(Shortest(f));
        general.Add(Formatted(v, std::chars_format::general, 17));
        scientific.Add(Formatted(v, std::chars_format::scientific, static_cast<int>(bits % 41)));
        reread.Add(Read(s) + Read(Shortest(f)));
        // Only one value in four goes through the codec, so its line counts 10000 texts where the
        // other five count 40000.
        if (i % 4 == 0) codec.Add(SU::FromObjectToString(few) + SU::FromObjectToString(f) + NumberUtils::DToStr(v));
    }
    out << shortest.Line("sweep shortest") << "\n"
        << single.Line("sweep float") << "\n"
        << general.Line("sweep g17") << "\n"
        << scientific.Line("sweep e") << "\n"
        << reread.Line("sweep reread") << "\n"
        << codec.Line("sweep codec") << "\n";
    return out.str();
}

// Binary mode keeps the bytes as stored, without newline translation. A file that cannot be opened
// gives an empty string, which the test checks before comparing.
std::string StoredTable() {
    std::ifstream in(std::string(GOBBLE_FIXTURES_DIR) + "/../web/codec/texts.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CodecTextTable, TextsMatchTheStoredTable) {
    const std::string table = MakeTable();
    // The file is written before the comparison, so a run that fails still leaves its table
    // behind.
    if (const char* out = std::getenv("GOBBLE_CODEC_TABLE_OUT")) {
        std::ofstream file(out, std::ios::binary);
        file << table;
        ASSERT_TRUE(file.good()) << out;
    }
    // On a mismatch, the first differing line.
    const std::string stored = StoredTable();
    ASSERT_FALSE(stored.empty()) << "tests/web/codec/texts.txt is missing";
    std::istringstream a(table), b(stored);
    // Runs until both texts are used up. If one ends early, "(end)" stands in for its line, so
    // surplus lines on either side are reported with their number.
    for (int line = 1;; ++line) {
        std::string made, kept;
        const bool moreMade = static_cast<bool>(std::getline(a, made));
        const bool moreKept = static_cast<bool>(std::getline(b, kept));
        if (!moreMade && !moreKept) break;
        ASSERT_EQ(moreMade ? made : "(end)", moreKept ? kept : "(end)") << "line " << line << " of tests/web/codec/texts.txt";
    }
    // Catches what reading by lines cannot see, such as a last newline present in just one of the
    // two.
    EXPECT_EQ(table, stored);
}

}  // namespace
