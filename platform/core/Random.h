#pragma once
#include <cstdint>

#include "platform/core/RandomGenerator.h"

namespace platform {

// The game's one random source, reached statically as the game code expects.
// The Engine owns the generator (seeded from --seed) and makes it current;
// without an engine a process-wide generator with the default seed serves, so
// tests that draw outside an engine are still repeatable.
class Random {
public:
    // Non-owning; nullptr returns to the process-wide fallback.
    static void SetCurrent(RandomGenerator* generator);
    static RandomGenerator& Current();

    // Restarts the current generator's sequence.
    static void InitState(std::uint64_t seed) { Current().SetSeed(seed); }

    static int Range(int min, int max) { return Current().Range(min, max); }  // max excluded
    static float Range(float min, float max) { return Current().Range(min, max); }  // both included
    static float Value() { return Current().Value(); }  // [0, 1]
    static glm::vec2 InsideUnitCircle() { return Current().InsideUnitCircle(); }
    static glm::vec3 InsideUnitSphere() { return Current().InsideUnitSphere(); }
    static glm::vec3 OnUnitSphere() { return Current().OnUnitSphere(); }
};

}  // namespace platform
