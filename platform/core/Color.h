/*
 * Holds an RGBA colour as four floats and blends or compares it component by component; nothing is
 * clamped on construction, so values outside 0..1 are stored as given.
 */
#pragma once
#include <algorithm>

namespace platform {

// An RGBA colour with components in 0..1. Kept apart from glm::vec4 so stored
// values and tweens can tell a colour from a plain vector.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static Color Lerp(const Color& from, const Color& to, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return LerpUnclamped(from, to, t);
    }
    // Alpha is blended like the rest. A t outside 0..1 extrapolates: 0.2 towards 0.6 at t = 1.5
    // gives 0.2 + 0.4 * 1.5 = 0.8.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Compares the floats exactly, so a blended colour can differ from a constant it nearly
    // equals.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform
