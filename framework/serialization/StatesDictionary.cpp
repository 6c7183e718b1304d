/*
 * Keeps entries in order beside a hash index of their names, refilling cleared slots while the
 * same names return in sequence and dropping the leftovers at the first mismatch.
 */
#include "framework/serialization/StatesDictionary.h"

#include "framework/serialization/SerializationErrors.h"

namespace KeldoGames::Serialization {

void StatesDictionary::Add(std::string_view name, std::optional<std::string> text) {
    if (_count < _entries.size() && _entries[_count].first == name) {
        // Names are unique over all entries, so none of the live ones has it.
        _entries[_count].second = std::move(text);
        ++_count;
        return;
    }
    // After a, b and Clear, adding b meets a in slot 0, so both go; b's stale index entry would
    // otherwise pass for a duplicate.
    DropSpare();
    auto [it, added] = _index.emplace(std::string(name), _entries.size());
    if (!added) {
        std::string shown(name.substr(0, 40));
        if (name.size() > 40) shown += "...";
        throw RecordError("the state name '" + shown + "' occurs twice");
    }
    _entries.emplace_back(std::string(name), std::move(text));
    ++_count;
}

void StatesDictionary::DropSpare() {
    // Must precede the resize, which destroys the names used as keys here.
    for (std::size_t i = _count; i < _entries.size(); ++i) _index.erase(_entries[i].first);
    _entries.resize(_count);
}

const std::optional<std::string>* StatesDictionary::Find(std::string_view name) const {
    auto it = _index.find(std::string(name));
    // Spare names are still indexed, so a position at or past _count means absent.
    return it == _index.end() || it->second >= _count ? nullptr : &_entries[it->second].second;
}

}  // namespace KeldoGames::Serialization
