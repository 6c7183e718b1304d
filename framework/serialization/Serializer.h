#pragma once
#include <string>
#include <string_view>

#include "framework/serialization/StatesDictionary.h"

namespace KeldoGames::Serialization {

class ISerializableComponent;

// Packs a component's states into one stored text and back:
//   name "!" text ";" for every state, in the component's order, no escaping.
// So no name may hold "!" or ";", no text ";"; text after a second "!" in an
// entry is lost on reading.
class Serializer {
public:
    static constexpr char KeySeparator = '!';
    static constexpr char EndingSeparator = ';';

    // Writes the component's record under its key (always, changed or not) and
    // flushes the preference store when `updateStorage`.
    static void Save(ISerializableComponent& component, bool updateStorage = true);
    // Reads the record under the component's key; an absent or empty record
    // changes nothing. Record errors are raised before any state is applied; a
    // bad value after the states before it. Either way the store keeps a copy
    // of itself, damaged record included, before the error goes on.
    static void Load(ISerializableComponent& component);

    // The component's record as it stands, built into the room its last
    // one left.
    static const std::string& Record(ISerializableComponent& component);

    static std::string GetSerializableStringFromStatesDictionary(const StatesDictionary& statesDictinary);
    // The same record, appended to `out`.
    static void AppendSerializableString(const StatesDictionary& states, std::string& out);
    // Splits at ";" (empty pieces dropped), then each piece at "!" (empty parts
    // kept): name, text, the rest ignored. RecordError for a piece without "!"
    // and for a name that occurs twice.
    static StatesDictionary GetStateDictinaryFromSerializableString(std::string_view serializableString);
};

}  // namespace KeldoGames::Serialization
