#pragma once
#include "framework/ui/AbstractProgressBar.h"
#include "platform/core/Ref.h"
#include "platform/ui/Slider.h"

namespace KeldoGames {

// A bar of two layered sliders: on a rise the back layer jumps ahead and the
// front one catches up after a short delay; on a fall the front drops at once
// and the back one drains after the delay, so the change stays readable.
class InGameLinearAbstractProgressBar : public AbstractProgressBar {
public:
    struct Settings {
        platform::Ref<platform::Slider> backSlider;
        platform::Ref<platform::Slider> frontSlider;  // drawn over the back one
        float fillSpeed = 1.0f;         // slider units per second of every animated move
        float backSliderDelay = 0.4f;   // seconds before the lagging layer moves
        float showDuration = 0.3f;      // of the show and of the animated hide
        bool useOneLayer = false;       // only the front slider; the back one is switched off
        bool hideAtStart = false;
        float currentValue = 0.0f;      // a starting value, clamped to 0..1
    };

    InGameLinearAbstractProgressBar() = default;
    explicit InGameLinearAbstractProgressBar(Settings settings);

    void SetValue(float value) override;
    void SetValueImmediately(float value) override;
    float GetValue() const override { return _currentValue; }
    platform::TweenHandle Show() override;
    platform::TweenHandle Hide(bool withoutAnimation) override;
    void Reset() override { SetValueImmediately(0.0f); }

    void Awake() override;

private:
    void UpdateProgressWithAnimation(platform::Slider* slider, float value, bool shouldAddDelay);
    void UpdateProgressImmediately(platform::Slider* slider, float value);

    platform::Ref<platform::Slider> _backSlider;
    platform::Ref<platform::Slider> _frontSlider;
    float _fillSpeed = 1.0f;
    float _backSliderDelay = 0.4f;
    float _showDuration = 0.3f;
    bool _useOneLayer = false;
    bool _hideAtStart = false;
    float _currentValue = 0.0f;
    platform::Tween _visibilityTween;  // the running show or hide
};

}  // namespace KeldoGames
