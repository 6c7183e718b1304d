/*
 * Drives a slider with one tween that is kept for reuse: the first animated set creates it, later
 * ones redirect it, an immediate set pauses it and Reset discards it. Progress is read back from
 * the slider, so during a slide GetProgress returns the value on screen, not the target.
 */
#include "game/hud/LevelProgressController.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Slider.h"

void LevelProgressController::SetSlider(platform::Slider* slider) { _levelSlider = slider; }
platform::Slider* LevelProgressController::GetSlider() const { return _levelSlider.Get(); }

float LevelProgressController::GetProgress() const { return _levelSlider ? _levelSlider->GetValue() : 0.0f; }

void LevelProgressController::SetProgress(float progress, bool isWithAnimation) {
    if (!_levelSlider) return;
    if (!isWithAnimation) {
        _slideTween.Pause();
        _levelSlider->SetValue(progress);
        return;
    }
    if (!_slideTween.IsActive()) {
        // The callbacks hold a Ref of their own, so they can check whether the slider still
        // exists.
        platform::Ref<platform::Slider> slider = _levelSlider;
        _slideTween = platform::Tweens::To([slider] { return slider ? slider->GetValue() : 0.0f; },
                                           [slider](float v) {
                                               if (slider) slider->SetValue(v);
                                           },
                                           progress, SlideDuration)
                          .SetAutoKill(false)
                          .SetLink(*this);
        return;
    }
    // Needed after an immediate set, which leaves the tween paused.
    _slideTween.Play();
    // Starts from the value shown: a slide to 0.5 that is at 0.3 when 0.8 arrives goes from 0.3 to
    // 0.8 without a jump.
    _slideTween.ChangeValues(_levelSlider->GetValue(), progress, SlideDuration);
}

void LevelProgressController::Reset() {
    _slideTween.Kill();
    _slideTween = {};
    if (_levelSlider) _levelSlider->SetValue(0.0f);
}
