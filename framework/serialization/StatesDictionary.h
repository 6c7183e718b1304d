#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace KeldoGames::Serialization {

// A component's named state texts, in the order they were added (which is the
// order they are stored in). A std::nullopt text is a missing one ("Nil").
class StatesDictionary {
public:
    using Entry = std::pair<std::string, std::optional<std::string>>;

    StatesDictionary() = default;
    StatesDictionary(const StatesDictionary&) = default;
    StatesDictionary& operator=(const StatesDictionary&) = default;
    // A moved-from dictionary is empty.
    StatesDictionary(StatesDictionary&& other) noexcept
        : _entries(std::move(other._entries)), _count(std::exchange(other._count, 0)), _index(std::move(other._index)) {}
    StatesDictionary& operator=(StatesDictionary&& other) noexcept {
        _entries = std::move(other._entries);
        _count = std::exchange(other._count, 0);
        _index = std::move(other._index);
        return *this;
    }

    // RecordError when the name is already present.
    void Add(std::string_view name, std::optional<std::string> text);
    // The entry's text, or nullptr when the name is absent.
    const std::optional<std::string>* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Count() const { return _count; }
    // Empty again, with its room kept: the same names added again in the
    // same order reuse their entries and allocate nothing.
    void Clear() { _count = 0; }

    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.begin() + static_cast<std::ptrdiff_t>(_count); }

private:
    void DropSpare();

    // The first _count entries are the dictionary; the rest are spare room
    // left by Clear. _index holds every entry's name, spare ones too.
    std::vector<Entry> _entries;
    std::size_t _count = 0;
    std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace KeldoGames::Serialization
