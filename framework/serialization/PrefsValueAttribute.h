#pragma once
#include <string_view>

namespace KeldoGames::Serialization {

// Marks a field as part of a component's stored state. C++ has no field
// attributes, so a component lists its stored fields in a table and each entry
// carries one of these; `PreviousName` is the state name the field was stored
// under in an earlier version of its class (empty when it never moved). The
// loader does not read it: it documents where old data came from.
struct PrefsValueAttribute {
    std::string_view PreviousName;
};

}  // namespace KeldoGames::Serialization
