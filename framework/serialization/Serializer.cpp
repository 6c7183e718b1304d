/*
 * Turns a component's named states into one text record in the preference store, and back. Saving
 * asks the component to fill its states, joins them into text and stores that under the
 * component's key. Loading splits the stored text into names and texts, then hands them to the
 * component.
 */
#include "framework/serialization/Serializer.h"

#include <stdexcept>

#include "framework/serialization/ISerializableComponent.h"
#include "framework/serialization/SerializationErrors.h"
#include "framework/serialization/SerializationUtils.h"
#include "platform/prefs/PlayerPrefs.h"

namespace KeldoGames::Serialization {

// The result refers to the component's own buffer, so the next call for the same component
// overwrites it. Both buffers are cleared first, so no state from an earlier save remains.
const std::string& Serializer::Record(ISerializableComponent& component) {
    StatesDictionary& states = component._savedStates;
    states.Clear();
    component.FillSerializableStates(states);
    std::string& text = component._savedRecord;
    text.clear();
    AppendSerializableString(states, text);
    return text;
}

void Serializer::Save(ISerializableComponent& component, bool updateStorage) {
    component.ValidateSerializationSettings();
    platform::PlayerPrefs::SetString(component.GetSerializationSettings().Key(), Record(component));
    if (updateStorage) platform::PlayerPrefs::Save();
}

void Serializer::Load(ISerializableComponent& component) {
    component.ValidateSerializationSettings();
    const std::string& key = component.GetSerializationSettings().Key();
    std::string text = platform::PlayerPrefs::GetString(key, "");
    // A missing key and an empty record look alike here: the component keeps its current values.
    if (text.empty()) return;
    try {
        // The whole record is split before the component sees any of it, so a malformed entry
        // changes no state. A bad value text can still fail later, inside the component.
        component.SetSerializableStates(GetStateDictinaryFromSerializableString(text));
    } catch (const std::runtime_error& error) {
        // The component's next save replaces the record with what did load:
        // the whole damaged record is kept beside the store first.
        platform::PlayerPrefs::Current().KeepDamagedCopy("the record under \"" + key +
                                                         "\" cannot be read (" + error.what() + ")");
        throw;
    }
}

std::string Serializer::GetSerializableStringFromStatesDictionary(const StatesDictionary& statesDictinary) {
    std::string out;
    AppendSerializableString(statesDictinary, out);
    return out;
}

void Serializer::AppendSerializableString(const StatesDictionary& states, std::string& out) {
    for (const auto& [name, text] : states) {
        out += name;
        out.push_back(KeySeparator);
        // A missing text is written as "Nil", and splitting gives it back as that plain text;
        // turning it into a missing value is left to the value reader.
        out += text ? std::string_view(*text) : std::string_view(SerializationUtils::NullValue);
        out.push_back(EndingSeparator);
    }
}

StatesDictionary Serializer::GetStateDictinaryFromSerializableString(std::string_view serializableString) {
    StatesDictionary states;
    std::size_t start = 0;
    while (start < serializableString.size()) {
        std::size_t end = serializableString.find(EndingSeparator, start);
        // The last entry may lack its ending separator.
        if (end == std::string_view::npos) end = serializableString.size();
        std::string_view piece = serializableString.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        std::size_t first = piece.find(KeySeparator);
        if (first == std::string_view::npos) {
            std::string shown(piece.substr(0, 40));
            throw RecordError("the entry '" + shown + (piece.size() > 40 ? "..." : "") + "' has no '!'");
        }
        // Text after a second separator is dropped: "a!b!c" gives name "a" and text "b".
        std::size_t second = piece.find(KeySeparator, first + 1);
        std::string_view text = piece.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                                         : second - first - 1);
        states.Add(std::string(piece.substr(0, first)), std::string(text));
    }
    return states;
}

}  // namespace KeldoGames::Serialization
