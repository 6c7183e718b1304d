#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

// A seedable pseudo-random generator (PCG32, XSH-RR output). Every draw is
// built from integer steps and IEEE-exact float operations only (no std
// distributions, no transcendental functions), so a seed gives the same
// sequence on every machine and compiler: a seeded run reproduces byte for byte.
class RandomGenerator {
public:
    static constexpr std::uint64_t DefaultSeed = 0x853c49e6748fea9bULL;
    static constexpr std::uint64_t DefaultStream = 0xda3e39cb94b95bdbULL;

    // `stream` picks one of 2^63 independent sequences for the same seed.
    explicit RandomGenerator(std::uint64_t seed = DefaultSeed, std::uint64_t stream = DefaultStream);

    // Restarts the sequence from `seed` (on the same stream).
    void SetSeed(std::uint64_t seed);
    std::uint64_t Seed() const { return _seed; }

    // A fresh seed from the system's entropy source and the clock, for runs
    // without --seed.
    static std::uint64_t EntropySeed();

    // Raw 32 uniform bits.
    std::uint32_t NextUInt();
    // Uniform in [0, bound), without modulo bias; 0 when bound is 0.
    std::uint32_t NextBelow(std::uint32_t bound);

    // Uniform integer in [min, max): the maximum is excluded. min when the two
    // are equal; when max < min the roles swap, giving (max, min].
    int Range(int min, int max);
    // Uniform float between min and max, both ends included.
    float Range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    float Value();

    glm::vec2 InsideUnitCircle();  // uniform over the disc of radius 1
    glm::vec3 InsideUnitSphere();  // uniform over the ball of radius 1
    glm::vec3 OnUnitSphere();      // uniform direction, length 1

    // Same seed and same number of draws compare equal: lets tests see how many
    // numbers a piece of code drew.
    bool operator==(const RandomGenerator&) const = default;

private:
    std::uint64_t _seed = 0;
    std::uint64_t _stream = 0;
    std::uint64_t _state = 0;
    std::uint64_t _increment = 0;
};

}  // namespace platform
