/*
 * Keeps entries in a vector for their order and maps each name to its position for lookup.
 */
#include "framework/serialization/StatesDictionary.h"

#include "framework/serialization/SerializationErrors.h"

namespace KeldoGames::Serialization {

void StatesDictionary::Add(std::string name, std::optional<std::string> text) {
    // The index is tried first, so a duplicate throws before either container changes.
    auto [it, added] = _index.emplace(name, _entries.size());
    if (!added) {
        std::string shown = name.size() > 40 ? name.substr(0, 40) + "..." : name;
        throw RecordError("the state name '" + shown + "' occurs twice");
    }
    _entries.emplace_back(std::move(name), std::move(text));
}

const std::optional<std::string>* StatesDictionary::Find(std::string_view name) const {
    auto it = _index.find(std::string(name));
    // Points into the vector, so a later Add may invalidate it.
    return it == _index.end() ? nullptr : &_entries[it->second].second;
}

}  // namespace KeldoGames::Serialization
