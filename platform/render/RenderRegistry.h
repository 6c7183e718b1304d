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
        Stamps().push_back(NextStamp());
    }
    static void Remove(T* item) {
        const int i = item->_registryIndex;
        if (i < 0) return;
        auto& v = Items();
        v[static_cast<std::size_t>(i)] = v.back();
        v[static_cast<std::size_t>(i)]->_registryIndex = i;
        v.pop_back();
        auto& stamps = Stamps();
        stamps[static_cast<std::size_t>(i)] = NextStamp();  // another renderer there now
        stamps.pop_back();
        item->_registryIndex = -1;
        ++Removals();
    }
    // Counts removals: while it stays, every renderer listed last time is
    // still the same live object (a destroyed one leaves the list first).
    static std::uint64_t& Removals() {
        static std::uint64_t removals = 0;
        return removals;
    }
    // Says that what a listed item draws changed (its mesh, material or
    // offset): its stamp is renewed.
    static void Touch(const T* item) {
        if (item->_registryIndex >= 0) Stamps()[static_cast<std::size_t>(item->_registryIndex)] = NextStamp();
    }
    // One per listed item, same order: renewed whenever the item at that place
    // changes or another takes the place. A reader that remembers the stamp it
    // read an item at need not look at the item again while the stamp stays,
    // and stamps are never reused, so any number of readers can do so.
    static const std::vector<std::uint64_t>& ItemStamps() { return Stamps(); }
    // The stamp of a listed item; 0 for one that is not listed.
    static std::uint64_t StampOf(const T* item) {
        return item->_registryIndex >= 0 ? Stamps()[static_cast<std::size_t>(item->_registryIndex)] : 0;
    }
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }

private:
    static std::vector<std::uint64_t>& Stamps() {
        static std::vector<std::uint64_t> stamps;
        return stamps;
    }
    static std::uint64_t NextStamp() {
        static std::uint64_t last = 0;  // 0 is no reader's stamp
        return ++last;
    }
};

}  // namespace platform
