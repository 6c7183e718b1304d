#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The enabled renderers of one kind, so the render system walks exactly what
// it draws instead of the whole scene. Components join in OnEnable and leave
// in OnDisable (and their destructor); removal swaps with the last entry.
template <class T>
class RenderRegistry {
public:
    static void Add(T* item) {
        if (item->_registryIndex >= 0) return;
        item->_registryIndex = static_cast<int>(Items().size());
        Items().push_back(item);
    }
    static void Remove(T* item) {
        const int i = item->_registryIndex;
        if (i < 0) return;
        auto& v = Items();
        v[static_cast<std::size_t>(i)] = v.back();
        v[static_cast<std::size_t>(i)]->_registryIndex = i;
        v.pop_back();
        item->_registryIndex = -1;
        ++Removals();
    }
    // Counts removals: while it stays, every renderer listed last time is
    // still the same live object (a destroyed one leaves the list first).
    static std::uint64_t& Removals() {
        static std::uint64_t removals = 0;
        return removals;
    }
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace platform
