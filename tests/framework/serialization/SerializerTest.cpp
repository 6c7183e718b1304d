/*
 * Pins down the text form of saved states, where each state is a name, "!", its text and ";". One
 * test packs a dictionary into a record, the next takes records apart again, including odd but
 * accepted ones and those that must throw. The last reuses one dictionary through several clears,
 * since names left from an earlier fill must not show up again.
 */
#include "framework/serialization/Serializer.h"

#include <gtest/gtest.h>

#include "framework/serialization/SerializationErrors.h"

using namespace KeldoGames::Serialization;

namespace {

// Copies the parsed states into plain pairs, keeping their order. A null value becomes
// "(missing)", so it cannot be mistaken for an empty text or for "Nil".
std::vector<std::pair<std::string, std::string>> Unpack(const char* text) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, value] : Serializer::GetStateDictinaryFromSerializableString(text))
        out.emplace_back(name, value.value_or("(missing)"));
    return out;
}

}  // namespace

TEST(Serializer, PacksStatesInTheirOrder) {
    StatesDictionary states;
    states.Add("_speedLevel", "3");
    states.Add("_sizeLevel", "0");
    states.Add("_name", std::nullopt);
    EXPECT_EQ(Serializer::GetSerializableStringFromStatesDictionary(states), "_speedLevel!3;_sizeLevel!0;_name!Nil;");
    EXPECT_EQ(Serializer::GetSerializableStringFromStatesDictionary(StatesDictionary()), "");
    // A repeated name is refused rather than overwriting the earlier value.
    EXPECT_THROW(states.Add("_sizeLevel", "1"), RecordError);
}

TEST(Serializer, UnpacksRecordsByTheirSeparators) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* text;
        Entries expected;
    };
    const Case cases[] = {
        {"_speedLevel!3;_sizeLevel!0;", {{"_speedLevel", "3"}, {"_sizeLevel", "0"}}},
        {"a!1", {{"a", "1"}}},                         // no final ";"
        {"a!1;;b!2;", {{"a", "1"}, {"b", "2"}}},       // ";;" is harmless
        {";;;", {}},
        {"", {}},
        {"a!1!2;", {{"a", "1"}}},                      // text after a second "!" is lost
        {"!x;", {{"", "x"}}},                          // empty names and texts are kept
        {"a!;", {{"a", ""}}},
        {"a!Nil;", {{"a", "Nil"}}},                    // "Nil" stays text until a kind reads it
        {"b!2;a!1;", {{"b", "2"}, {"a", "1"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Unpack(c.text), c.expected) << c.text;

    // An entry without "!" makes the whole record fail, even when a valid entry comes before it.
    EXPECT_THROW(Unpack("a!1;b;"), RecordError);
    EXPECT_THROW(Unpack("a!1;a!2;"), RecordError);
    EXPECT_THROW(Unpack("plain"), RecordError);
}

// A cleared dictionary is refilled in place; whatever names come back, in
// whatever order, it holds exactly what was added since the clear.
TEST(Serializer, AClearedDictionaryHoldsOnlyWhatIsAddedAgain) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        std::vector<const char*> names;
    };
    const Case cases[] = {
        {"the same names", {"_speedLevel", "_sizeLevel", "_magnetDistanceLevel"}},
        {"fewer", {"_speedLevel"}},
        {"another order", {"_magnetDistanceLevel", "_speedLevel"}},
        {"a new name among old ones", {"_speedLevel", "_new", "_sizeLevel", "_magnetDistanceLevel"}},
        {"none", {}},
    };
    StatesDictionary states;
    // The first fill leaves all three names behind, so every later round has old entries that
    // could leak through.
    for (const char* name : cases[0].names) states.Add(name, "0");
    int round = 0;
    for (const Case& c : cases) {
        states.Clear();
        Entries expected;
        for (const char* name : c.names) {
            // The counter runs on across cases: the first gets 1 to 3, the second 4, the third 5
            // and 6. A value surviving from an earlier round would therefore differ from the
            // expected one.
            const std::string value = std::to_string(++round);
            states.Add(name, value);
            expected.emplace_back(name, value);
        }
        Entries got;
        for (const auto& [name, value] : states) got.emplace_back(name, value.value_or("(missing)"));
        EXPECT_EQ(got, expected) << c.what;
        EXPECT_EQ(states.Count(), c.names.size()) << c.what;
        // Applies to the rounds with one name or none, neither of which adds _sizeLevel although
        // the first fill did.
        EXPECT_FALSE(states.Contains("_sizeLevel") && c.names.size() < 2) << c.what;  // no stale entry is found
        if (!c.names.empty()) {
            // Names added since the clear count as duplicates again, so clearing must not switch
            // off that check.
            EXPECT_THROW(states.Add(c.names[0], "x"), RecordError) << c.what;
        }
    }
}
