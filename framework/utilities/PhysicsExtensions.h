#pragma once
#include <algorithm>
#include <cstddef>
#include <span>

namespace KeldoGames::PhysicsExtensions {

// The hit with the smallest distance among the first `count` entries (any hit
// type with a `distance` field); the earliest wins a tie, and hits[0] is the
// answer when count <= 1. `hits` must not be empty and `count` must not exceed
// its size, as a non-allocating cast's returned hit count guarantees; a larger
// count is cut to the array.
template <class Hit>
const Hit& GetClosestHit(std::span<const Hit> hits, int count) {
    const Hit* best = &hits[0];
    const std::size_t n = count > 0 ? std::min(hits.size(), static_cast<std::size_t>(count)) : 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (hits[i].distance < best->distance) best = &hits[i];
    }
    return *best;
}

}  // namespace KeldoGames::PhysicsExtensions
