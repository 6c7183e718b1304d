#pragma once

namespace KeldoGames {

// A float interval stored with designer data. The two-value constructor keeps
// max at least min; the fields themselves are plain data, as designers set them.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr FloatRange() = default;
    constexpr explicit FloatRange(float value) : min(value), max(value) {}
    constexpr FloatRange(float minValue, float maxValue)
        : min(minValue), max(maxValue >= minValue ? maxValue : minValue) {}

    constexpr float Min() const { return min; }
    constexpr float Max() const { return max; }
    constexpr float Avg() const { return (min + max) * 0.5f; }

    // From the game's random generator, both ends included.
    float RandomValueInRange() const;

    // min + clamp(t, 0, 1) * (max - min).
    float Lerp(float t) const;
    // Where value lies in the range, clamped to [0, 1]; 0 for an empty range.
    float InverseLerp(float value) const;
    // Both ends included.
    constexpr bool IsInRange(float value) const { return min <= value && value <= max; }
    constexpr float Clamp(float value) const {
        return value < min ? min : (value > max ? max : value);
    }

    constexpr bool operator==(const FloatRange&) const = default;
};

}  // namespace KeldoGames
