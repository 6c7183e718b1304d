#pragma once
#include "game/hud/IProgressBar.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {
class Slider;
}

// One race bar: a slider, set at once or slid there over half a second by one
// reusable tween. An immediate set stops a slide still on its way, so an old
// target never overwrites a newer value.
class LevelProgressController : public platform::Component, public IProgressBar {
public:
    static constexpr float SlideDuration = 0.5f;

    void SetSlider(platform::Slider* slider);
    platform::Slider* GetSlider() const;

    void Reset() override;
    float GetProgress() const override;
    void SetProgress(float progress, bool isWithAnimation) override;

private:
    platform::Ref<platform::Slider> _levelSlider;
    platform::Tween _slideTween;
};
