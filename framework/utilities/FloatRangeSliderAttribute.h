#pragma once

namespace KeldoGames {

// The limits a designer's two-handle slider offers for a FloatRange field.
// At run time it is only the two limits; Max is kept at least Min.
struct FloatRangeSliderAttribute {
    float Min = 0.0f;
    float Max = 0.0f;

    constexpr FloatRangeSliderAttribute(float min, float max) : Min(min), Max(max >= min ? max : min) {}
};

}  // namespace KeldoGames
