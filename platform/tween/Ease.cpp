/*
 * Computes easing curves and converts between curves and their names. EvaluateEase picks the
 * formula by enum value; the families with longer formulas go through helpers, where the In and
 * InOut forms are often the Out form flipped or squeezed into half the range. Nothing here clamps
 * t, so callers keep it within 0 to 1. The functions hold no state.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// The usual overshoot of the Back curves (about 10 % past the target).
constexpr float BackOvershoot = 1.70158f;
// An InOut curve draws its two halves at half height, which would also halve the overshoot. The
// larger factor brings it back to about 10 %.
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;

// Four arcs of the same parabola, each shifted to its own centre and lifted so that neighbours
// meet at 1. For t = 0.5 the second arc applies: t becomes about -0.045, giving 0.0156 + 0.75 =
// 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // The ends are pinned because the decaying wave has not quite died out at t = 1, where the
    // formula gives about 1.0005.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    constexpr float c = (2.0f * Pi) / 3.0f;  // period 0.3
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
}

// The mirror image of OutElastic, equal to 1 - OutElastic(1 - t); the different phase offset comes
// from folding that flip into the sine.
float InElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    constexpr float c = (2.0f * Pi) / 3.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
}

float InOutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    constexpr float c = (2.0f * Pi) / 4.5f;  // period 0.45
    // At t = 0.5 the sine is -1 and the power is 1, so both halves give 0.5 and join without a
    // jump.
    if (t < 0.5f) return -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f;
    return (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
}

float InPow(float t, int p) {
    float r = 1.0f;
    for (int i = 0; i < p; ++i) r *= t;
    return r;
}
float OutPow(float t, int p) { return 1.0f - InPow(1.0f - t, p); }
// The second half is the first one turned about the midpoint. With t = 0.75 and p = 2, the inner
// value is 0.5, its square halved is 0.125, and the result is 0.875.
float InOutPow(float t, int p) {
    return t < 0.5f ? InPow(2.0f * t, p) / 2.0f : 1.0f - InPow(-2.0f * t + 2.0f, p) / 2.0f;
}

// Indexed by the enum's numeric value in both directions, so the order here must follow the
// declaration of Ease.
constexpr std::array<std::string_view, 32> Names = {
    "Unset",
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};
// Ties the last curve's number to the table size; the order of the names still has to be kept by
// hand.
static_assert(static_cast<std::size_t>(Ease::InOutBounce) + 1 == Names.size());

}  // namespace

float EvaluateEase(Ease ease, float t) {
    switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * Pi / 2.0f);
    case Ease::OutSine: return std::sin(t * Pi / 2.0f);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // Without the pinned ends the curve would start at 2^-10, about 0.001, instead of 0.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : std::pow(2.0f, 10.0f * t - 10.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : (t <= 0.0f ? 0.0f : 1.0f - std::pow(2.0f, -10.0f * t));
    case Ease::InOutExpo:
        if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    // Rounding could push the difference just below zero, and the square root would then be NaN.
    case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc: return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                        : (std::sqrt(std::max(0.0f, 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f))) + 1.0f) / 2.0f;
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBack: return (BackOvershoot + 1.0f) * t * t * t - BackOvershoot * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (BackOvershoot + 1.0f) * u * u * u + BackOvershoot * u * u;
    }
    case Ease::InOutBack: {
        constexpr float c = BackOvershootInOut;
        return t < 0.5f ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                        : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is no enumerator, which is treated as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < Names.size() ? Names[i] : std::string_view{"Unset"};
}

// The match is exact and case-sensitive. "Unset" is accepted too, so a result does not imply that
// a concrete curve was named.
std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace platform
