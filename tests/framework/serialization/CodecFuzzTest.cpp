/*
 * Feeds mutated texts to the codec, first as single values and then as whole records. Values are
 * read as many types, written and read again, and the written text must not change. Records are
 * unpacked and packed again, then loaded through a preference store into a small state holder. A
 * second holder, filled without the store, says what that load should have done. A load that
 * succeeds is also saved and loaded once more. Refusing a text is allowed, but only with the
 * codec's own errors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/serialization/FuzzMutator.h"
#include "framework/serialization/ISerializableComponent.h"
#include "framework/serialization/Serializer.h"
#include "framework/serialization/SerializationUtils.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/Prefs.h"

using namespace KeldoGames::Serialization;
using SU = SerializationUtils;

namespace {

// Starting points for the mutator, chosen near the edges: the lowest 32-bit int, the highest
// unsigned 64-bit one, 1e39 beyond the range of a float, a two-byte UTF-8 character, and lists
// split by '#' with an empty or Nil item.
const std::vector<std::string> kValueCorpus = {
    "0", "-2147483648", " +42 ", "18446744073709551615", "True", " false ", "A", "\xc3\xa9", "Nil", "",
    "1.5000000", "1,5", "-0.0000001", "1e39", "NaN", "-Infinity", "79228162514264337593543950335", "5-",
    "(1.0000000, 2.0000000, 3.0000000)", "(0.0000000, 0.0000000, 0.0000000, 1.0000000)",
    "RGBA(1.0000000, 0.0000000, 0.0000000, 1.0000000)", "1#2##3", "a#Nil#b", "0.00000000000000000000000000001",
};

// Records are name!text pairs, each ended by ';'. Among them are an unknown name, the same name
// twice, a missing last ';', a '!' too many and no text at all.
const std::vector<std::string> kRecordCorpus = {
    "_a!3;_b!1.5000000;_c!text;_d!(1.0000000, 2.0000000, 3.0000000);_e!1#2#3;_f!True;",
    "_a!3;_c!Nil;", "_e!;_a!-7;", "_f!false;_zzz!9;", "_b!1,5;_a!2", ";;_a!1!2;;", "_d!(1, 2);", "_a!1;_a!2;",
    "_c!;", "",
};

// The failures the codec may raise on stored text; anything else is a fault.
template <class F>
bool Reads(F&& read) {
    // Other exceptions pass through and fail the test. When a read throws, the assignment inside
    // the lambda has not happened, so its target keeps its former value.
    try {
        read();
        return true;
    } catch (const FormatError&) {
    } catch (const OverflowError&) {
    } catch (const RecordError&) {
    }
    return false;
}

// NaN is not equal to itself, yet two fields that both read NaN count as the same here.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The written form is a fixed point: writing what was read from a written text
// gives that text again.
template <class T>
void ExpectStableForm(const std::string& input) {
    T value{};
    // A text the type refuses has no written form to check.
    if (!Reads([&] { value = SU::FromStringToObject<T>(input); })) return;
    std::string written = SU::FromObjectToString(value);
    // Not wrapped in Reads(): the codec has to accept what it wrote itself, so an exception here
    // is a failure. The input may differ from the written form; if " +42 " is read as 42 and
    // written as "42", only "42" has to come back unchanged.
    T again = SU::FromStringToObject<T>(written);
    ASSERT_EQ(SU::FromObjectToString(again), written) << FullTypeName<T>() << " from " << FuzzMutator::Escape(input);
}

// A serializable state holder outside any scene: Load() and Save() go through
// the preference store exactly as a component's do.
class Holder : public ISerializableComponent {
public:
    // Apart from _f, the defaults differ from the values in the seed records, so a field that was
    // set, or left alone, by mistake is likely to show.
    int _a = -1;
    float _b = 0.25f;
    std::optional<std::string> _c = "initial";
    glm::vec3 _d{7, 8, 9};
    std::vector<int> _e{5};
    bool _f = false;
    SerializationSettings _settings{"FuzzHolder", true};

    const SerializationSettings& GetSerializationSettings() const override { return _settings; }
    StatesDictionary GetSerializableStates() const override {
        StatesDictionary s;
        s.Add("_a", SU::FromObjectToString(_a));
        s.Add("_b", SU::FromObjectToString(_b));
        s.Add("_c", SU::FromObjectToString(_c));
        s.Add("_d", SU::FromObjectToString(_d));
        s.Add("_e", SU::FromCollectionToString(_e));
        s.Add("_f", SU::FromObjectToString(_f));
        return s;
    }
    void SetSerializableStates(const StatesDictionary& states) override { Apply(*this, states); }

    // Declaration order; stops at the first unreadable state, as a load does.
    static void Apply(Holder& h, const StatesDictionary& states) {
        // Tells a missing state from a null one: missing gives nullopt and the field keeps its
        // value, null gives the codec's text for null and is read like any other.
        auto text = [&](const char* name) -> std::optional<std::string> {
            const auto* found = states.Find(name);
            return found ? std::optional(found->value_or(SU::NullValue)) : std::nullopt;
        };
        // Fields set before an error stay set. If _d cannot be read, _a to _c already hold the new
        // values while _e and _f keep the old ones.
        if (auto t = text("_a")) h._a = SU::FromStringToObject<int>(*t);
        if (auto t = text("_b")) h._b = SU::FromStringToObject<float>(*t);
        if (auto t = text("_c")) h._c = SU::FromStringToObject<std::optional<std::string>>(*t);
        if (auto t = text("_d")) h._d = SU::FromStringToObject<glm::vec3>(*t);
        if (auto t = text("_e")) h._e = SU::FromStringToList<int>(*t);
        if (auto t = text("_f")) h._f = SU::FromStringToObject<bool>(*t);
    }

    // Floats go through Same(), or a NaN read from a record would make two equal holders differ.
    bool SameStates(const Holder& o) const {
        return _a == o._a && Same(_b, o._b) && _c == o._c && Same(_d.x, o._d.x) && Same(_d.y, o._d.y) &&
               Same(_d.z, o._d.z) && _e == o._e && _f == o._f;
    }
};

}  // namespace

TEST(CodecFuzz, ValueTextsNeverCrashAndKeepTheirWrittenFormsStable) {
    FuzzMutator mutator(kValueCorpus, 0x60bb1e);
    const int iterations = FuzzMutator::Iterations(6000);
    for (int i = 0; i < iterations; ++i) {
        const std::string input = mutator.Next();
        // Seed and iteration are named in each failure, so the input can be found again.
        SCOPED_TRACE("seed " + std::to_string(mutator.Seed()) + " iteration " + std::to_string(i));
        // Lenient readers never fail.
        EXPECT_NO_THROW(SU::FromStringToObject<float>(input));
        EXPECT_NO_THROW(SU::FromStringToObject<double>(input));
        EXPECT_NO_THROW(SU::FromStringToObject<Decimal>(input));
        EXPECT_NO_THROW(SU::FromStringToObject<std::optional<std::string>>(input));
        ExpectStableForm<std::string>(input);
        ExpectStableForm<bool>(input);
        ExpectStableForm<std::uint8_t>(input);
        ExpectStableForm<std::int8_t>(input);
        ExpectStableForm<std::int16_t>(input);
        ExpectStableForm<std::uint16_t>(input);
        ExpectStableForm<std::int32_t>(input);
        ExpectStableForm<std::uint32_t>(input);
        ExpectStableForm<std::int64_t>(input);
        ExpectStableForm<std::uint64_t>(input);
        ExpectStableForm<char16_t>(input);
        ExpectStableForm<Decimal>(input);
        ExpectStableForm<double>(input);
        ExpectStableForm<float>(input);
        ExpectStableForm<glm::vec2>(input);
        ExpectStableForm<glm::vec3>(input);
        ExpectStableForm<glm::vec4>(input);
        ExpectStableForm<glm::quat>(input);
        ExpectStableForm<platform::Color>(input);
        std::vector<int> ints;
        // An int list may be refused for a bad item. Once read, it must survive writing and
        // reading as the same numbers.
        if (Reads([&] { ints = SU::FromStringToArray<int>(input); })) {
            EXPECT_EQ(SU::FromStringToArray<int>(SU::FromCollectionToString(ints)), ints);
        }
        std::vector<std::string> texts;
        // A list of strings has no item that can be malformed, so this read must succeed.
        ASSERT_TRUE(Reads([&] { texts = SU::FromStringToList<std::string>(input); }));
        for (const std::string& t : texts) EXPECT_EQ(t.find('#'), std::string::npos);
        // A failed ASSERT in ExpectStableForm leaves only that helper. Stopping here reports the
        // first bad input once and not again for each round that follows.
        if (HasFailure()) {
            ADD_FAILURE() << "input: " << FuzzMutator::Escape(input);
            return;
        }
    }
}

TEST(CodecFuzz, RecordTextsApplyOnlyWhatALoadMayApply) {
    platform::Prefs prefs;
    // Load() and Save() find their store through PlayerPrefs, so this comes before the first
    // holder is loaded.
    platform::PlayerPrefs::SetCurrent(&prefs);
    testing::internal::CaptureStderr();  // the store's notes on invalid UTF-8
    FuzzMutator mutator(kRecordCorpus, 0x5eed);
    const int iterations = FuzzMutator::Iterations(6000);
    for (int i = 0; i < iterations; ++i) {
        const std::string input = mutator.Next();
        SCOPED_TRACE("seed " + std::to_string(mutator.Seed()) + " iteration " + std::to_string(i) +
                     " input: " + FuzzMutator::Escape(input));

        // Unpacking: only record errors, no separators left inside names or texts,
        // and packing what was unpacked unpacks to the same.
        StatesDictionary states;
        bool unpacked = Reads([&] { states = Serializer::GetStateDictinaryFromSerializableString(input); });
        if (unpacked) {
            for (const auto& [name, text] : states) {
                // A '!' or ';' left inside a name or text would split it differently when packed
                // and unpacked again.
                ASSERT_EQ(name.find_first_of("!;"), std::string::npos);
                ASSERT_EQ(text->find_first_of("!;"), std::string::npos);
            }
            StatesDictionary again = Serializer::GetStateDictinaryFromSerializableString(
                Serializer::GetSerializableStringFromStatesDictionary(states));
            // With equal counts, finding each name of the first in the second is enough to show
            // that both hold the same states.
            ASSERT_EQ(again.Count(), states.Count());
            for (const auto& [name, text] : states) ASSERT_EQ(*again.Find(name), text);
        }

        // Loading: the expected outcome follows the load rules on their own.
        Holder holder;
        Holder expected = holder;
        // The record is applied only if it unpacked. If Apply() throws halfway, expected keeps the
        // fields set so far, and the loaded holder must match that half-done state too.
        bool expectLoaded = unpacked && Reads([&] { Holder::Apply(expected, states); });
        prefs.SetString("FuzzHolder", input);
        bool loaded = Reads([&] { holder.Load(); });
        // The store may have replaced invalid UTF-8; judge by what it holds.
        if (prefs.GetString("FuzzHolder") != input) {
            // Starts again from the defaults, because the original text may already have changed
            // expected.
            expected = Holder();
            const std::string stored = prefs.GetString("FuzzHolder");
            unpacked = Reads([&] { states = Serializer::GetStateDictinaryFromSerializableString(stored); });
            expectLoaded = unpacked && Reads([&] { Holder::Apply(expected, states); });
        }
        ASSERT_EQ(loaded, expectLoaded);
        ASSERT_EQ(holder.IsLoaded(), loaded);  // never marked loaded after an error
        ASSERT_TRUE(holder.SameStates(expected));
        if (!unpacked) {
            ASSERT_TRUE(holder.SameStates(Holder()));  // a bad record applies nothing
        }

        // What a load applied saves, and loads back to the same record.
        if (loaded) {
            holder.Save(false);
            const std::string saved = prefs.GetString("FuzzHolder");
            Holder reloaded;
            ASSERT_TRUE(Reads([&] { reloaded.Load(); }));
            // Compares packed texts and not fields, so NaN needs no special care and the order and
            // form of the record are checked as well.
            ASSERT_EQ(Serializer::GetSerializableStringFromStatesDictionary(reloaded.GetSerializableStates()), saved);
        }
    }
    testing::internal::GetCapturedStderr();
    platform::PlayerPrefs::SetCurrent(nullptr);
}
