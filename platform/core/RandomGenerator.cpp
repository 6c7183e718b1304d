#include "platform/core/RandomGenerator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace platform {

namespace {
constexpr std::uint64_t Multiplier = 6364136223846793005ULL;
// 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both 0
// and 1 reachable, as an inclusive [0, 1] draw must.
constexpr float UnitScale = 1.0f / 16777215.0f;
}  // namespace

RandomGenerator::RandomGenerator(std::uint64_t seed, std::uint64_t stream) : _stream(stream) {
    SetSeed(seed);
}

void RandomGenerator::SetSeed(std::uint64_t seed) {
    _seed = seed;
    _state = 0;
    _increment = (_stream << 1u) | 1u;
    NextUInt();
    _state += seed;
    NextUInt();
}

std::uint64_t RandomGenerator::EntropySeed() {
    std::random_device device;
    const std::uint64_t high = device();
    const std::uint64_t low = device();
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return ((high << 32) | low) ^ ticks;
}

std::uint32_t RandomGenerator::NextUInt() {
    const std::uint64_t old = _state;
    _state = old * Multiplier + _increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

std::uint32_t RandomGenerator::NextBelow(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Reject the low values that would make some results more likely.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = NextUInt();
        if (r >= threshold) return r % bound;
    }
}

int RandomGenerator::Range(int min, int max) {
    if (min == max) return min;
    // The span is computed in 64 bits so Range(INT_MIN, INT_MAX) cannot overflow.
    if (min < max) {
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + NextBelow(span));
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max);
    return static_cast<int>(static_cast<std::int64_t>(min) - NextBelow(span));
}

float RandomGenerator::Value() {
    return static_cast<float>(NextUInt() >> 8u) * UnitScale;
}

float RandomGenerator::Range(float min, float max) {
    const double t = Value();
    const auto result = static_cast<float>(min + (static_cast<double>(max) - min) * t);
    // Rounding may step a hair outside the interval; the ends are promised.
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

glm::vec2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 RandomGenerator::OnUnitSphere() {
    for (;;) {
        const glm::vec3 p = InsideUnitSphere();
        const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points very near the centre have no reliable direction.
        if (lengthSquared > 1e-4f) return p / std::sqrt(lengthSquared);
    }
}

}  // namespace platform
