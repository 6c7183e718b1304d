#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Easing curves of the tween runtime. Every curve maps 0 to 0 and 1 to 1;
// Back and Elastic overshoot in between. `Unset` means "use the manager's
// default" (OutQuad unless changed), which is what a tween gets when its
// creator names no easing.
enum class Ease : std::uint8_t {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// Eased progress for a linear progress t in [0, 1]. `Unset` evaluates as Linear;
// the manager resolves `Unset` to its default before it gets here.
float EvaluateEase(Ease ease, float t);

// Designer data names easings by these names ("OutBack", "InOutSine", ...).
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace platform
