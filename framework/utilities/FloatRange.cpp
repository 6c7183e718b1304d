/*
 * Draws, interpolates and locates values within a float interval. Lerp and InverseLerp undo each
 * other inside the range: from 2 to 6, Lerp(0.25) gives 3 and InverseLerp(3) gives 0.25.
 */
#include "framework/utilities/FloatRange.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace KeldoGames {

float FloatRange::RandomValueInRange() const { return platform::Random::Range(min, max); }

float FloatRange::Lerp(float t) const { return min + std::clamp(t, 0.0f, 1.0f) * (max - min); }

float FloatRange::InverseLerp(float value) const {
    // Avoids dividing by zero.
    if (min == max) return 0.0f;
    return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

}  // namespace KeldoGames
