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

    // RecordError when the name is already present.
    void Add(std::string name, std::optional<std::string> text);
    // The entry's text, or nullptr when the name is absent.
    const std::optional<std::string>* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Count() const { return _entries.size(); }

    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace KeldoGames::Serialization
