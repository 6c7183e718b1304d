#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/Random.h"
#include "platform/core/RandomGenerator.h"

namespace KeldoGames {

// Helpers over any indexable list (C arrays, std::array, std::vector, std::span,
// std::deque, ...): a random pick, an in-place shuffle, and index walks forwards
// or backwards. A walk's bound is fixed at the call and each element is read
// afresh from the list at its index, so a callback may change the list: removing
// the visited element during a backward walk over the whole list is safe. An
// index that falls outside the list throws std::out_of_range (a programming
// fault of the caller), as does a random pick from an empty list.
// Callbacks take (element) or (element, index). The element is a copy that
// stays valid whatever the callback does to the list (editing it leaves the
// list as it is); the walks allocate nothing beyond what that copy needs.
class ListUtility {
public:
    // Used by Shuffle only, so shuffling never shifts the game's main random
    // sequence. Seeded on first use from the game's seed, so seeded runs still
    // shuffle the same way every time.
    static platform::RandomGenerator& RandomNumberGenerator();

    // The element at an index drawn from the game's generator in [0, count).
    template <typename List>
    static decltype(auto) GetRandomValue(List& list) {
        const int count = Count(list);
        if (count == 0) throw std::out_of_range("ListUtility: random pick from an empty list");
        return list[static_cast<std::size_t>(platform::Random::Range(0, count))];
    }

    // Fisher-Yates from the back: n - 1 draws for n elements, none for 0 or 1.
    template <typename List>
    static void Shuffle(List& list) {
        int n = Count(list);
        auto& random = RandomNumberGenerator();
        while (n > 1) {
            const auto k = static_cast<std::size_t>(random.NextBelow(static_cast<std::uint32_t>(n)));
            --n;
            using std::swap;
            swap(list[k], list[static_cast<std::size_t>(n)]);
        }
    }

    // Every element from index 0 upwards.
    template <typename List, typename Callback>
    static void Iterate(List& list, Callback&& callback) {
        Iterate(list, 0, Count(list), std::forward<Callback>(callback));
    }

    // Indices startIndex, startIndex + 1, ... while below startIndex + count.
    template <typename List, typename Callback>
    static void Iterate(List& list, int startIndex, int count, Callback&& callback) {
        const std::int64_t end = static_cast<std::int64_t>(startIndex) + count;
        IterateBase(list, startIndex, 1, callback, [end](std::int64_t i) { return i < end; });
    }

    // Every element from the last index down to 0.
    template <typename List, typename Callback>
    static void IterateBack(List& list, Callback&& callback) {
        const int count = Count(list);
        IterateBack(list, count - 1, count, std::forward<Callback>(callback));
    }

    // Indices startIndex, startIndex - 1, ... while at least startIndex - count + 1.
    template <typename List, typename Callback>
    static void IterateBack(List& list, int startIndex, int count, Callback&& callback) {
        const std::int64_t last = static_cast<std::int64_t>(startIndex) - count + 1;
        IterateBase(list, startIndex, -1, callback, [last](std::int64_t i) { return i >= last; });
    }

private:
    template <typename List>
    static int Count(const List& list) {
        return static_cast<int>(std::size(list));
    }

    template <typename Callback>
    static bool IsPresent(const Callback& callback) {
        // std::function and function pointers may be empty; lambdas never are.
        if constexpr (std::is_constructible_v<bool, const Callback&>) {
            return static_cast<bool>(callback);
        } else {
            return true;
        }
    }

    template <typename List, typename Callback, typename Comparer>
    static void IterateBase(List& list, int startIndex, int step, Callback& callback, Comparer comparer) {
        if (Count(list) == 0) return;
        const bool present = IsPresent(callback);
        for (std::int64_t index = startIndex; comparer(index); index += step) {
            const int count = Count(list);
            if (index < 0 || index >= count) {
                throw std::out_of_range("ListUtility: index " + std::to_string(index) +
                                        " is out of range for a list of " + std::to_string(count));
            }
            // A copy, not a reference into the list: a callback that adds to
            // the list may move its storage and still reads its argument.
            std::remove_cvref_t<decltype(list[0])> element = list[static_cast<std::size_t>(index)];
            if (!present) continue;
            if constexpr (std::is_invocable_v<Callback&, decltype(element)&, int>) {
                callback(element, static_cast<int>(index));
            } else {
                callback(element);
            }
        }
    }
};

}  // namespace KeldoGames
