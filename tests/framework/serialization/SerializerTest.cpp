/*
 * Checks the text form of a states dictionary in both directions: packing entries into one string,
 * and splitting such a string back into entries. Reading cases go through a helper that flattens
 * the result into pairs, so order, names and texts are compared in one step.
 */
#include "framework/serialization/Serializer.h"

#include <gtest/gtest.h>

#include "framework/serialization/SerializationErrors.h"

using namespace KeldoGames::Serialization;

namespace {

// A value that holds no text becomes "(missing)", which no expected entry uses, so it can't be
// mistaken for a record with empty text.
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
    // A name can be added once; the second Add throws instead of replacing the "0".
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

    // A record without "!" rejects the whole text, even after a good "a!1", and so does a repeated
    // name. An empty record is skipped instead.
    EXPECT_THROW(Unpack("a!1;b;"), RecordError);
    EXPECT_THROW(Unpack("a!1;a!2;"), RecordError);
    EXPECT_THROW(Unpack("plain"), RecordError);
}
