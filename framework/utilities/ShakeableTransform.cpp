/*
 * Turns a stored trauma value into a noisy local pose. InduceStress raises trauma, and Update
 * samples the noise, writes the pose scaled by ShakeStrength, then lets trauma decay.
 */
#include "framework/utilities/ShakeableTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Perlin.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace KeldoGames {

namespace {
// Noise in -1..1 from the engine's 0..1 Perlin noise.
float Signed(float x, float y) { return 2.0f * platform::Perlin::Noise(x, y) - 1.0f; }
}  // namespace

void ShakeableTransform::InduceStress(float stress) {
    // NaN compares false with both bounds, so clamp would let it through and it would stay in
    // trauma.
    if (std::isnan(stress)) return;
    trauma = std::clamp(trauma + stress, 0.0f, 1.0f);
}

void ShakeableTransform::SetTraumaAmounts(float small, float middle, float big) {
    _smallTrauma = small;
    _middleTrauma = middle;
    _bigTrauma = big;
}

// With exponent 2, trauma 0.3 gives 0.09 and 0.6 gives 0.36, so light hits shake
// disproportionately little.
float ShakeableTransform::ShakeStrength() const { return std::pow(trauma, traumaExponent); }

void ShakeableTransform::Awake() { seed = platform::Random::Value(); }

void ShakeableTransform::Update() {
    const float t = platform::Time::GetTime();
    const float s = seed;
    const float f = frequency;
    const float k = ShakeStrength();
    platform::Transform& transform = GetTransform();
    // The six axes read different rows of the noise, s to s + 5, so they do not swing in step.
    transform.SetLocalPosition(k * glm::vec3(maximumTranslationShake.x * Signed(s, (t + 10.0f) * f),
                                             maximumTranslationShake.y * Signed(s + 1.0f, (t + 20.0f) * f),
                                             maximumTranslationShake.z * Signed(s + 2.0f, (t + 30.0f) * f)));
    transform.SetLocalRotation(platform::Mathf::Euler(k * glm::vec3(maximumAngularShake.x * Signed(s + 3.0f, t * f),
                                                                    maximumAngularShake.y * Signed(s + 4.0f, t * f),
                                                                    maximumAngularShake.z * Signed(s + 5.0f, t * f))));
    // Decay follows the pose, so this frame shows undiminished trauma.
    trauma = std::clamp(trauma - recoverySpeed * platform::Time::DeltaTime(), 0.0f, 1.0f);
}

}  // namespace KeldoGames
