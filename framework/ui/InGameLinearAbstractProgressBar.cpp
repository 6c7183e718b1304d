/*
 * Drives up to two layered sliders from one stored value and scales the whole object in and out.
 * Before a slider is written or animated, the tween already running on it is killed, so two fills
 * never compete for one slider. Fill tweens are found by their slider, while show and hide share
 * _visibilityTween, so neither kind cancels the other. _currentValue holds the goal as soon as it
 * is set, not the position on screen.
 */
#include "framework/ui/InGameLinearAbstractProgressBar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace KeldoGames {

using namespace platform;

InGameLinearAbstractProgressBar::InGameLinearAbstractProgressBar(Settings s)
    : _backSlider(s.backSlider), _frontSlider(s.frontSlider), _fillSpeed(s.fillSpeed),
      _backSliderDelay(s.backSliderDelay), _showDuration(s.showDuration), _useOneLayer(s.useOneLayer),
      _hideAtStart(s.hideAtStart), _currentValue(std::clamp(s.currentValue, 0.0f, 1.0f)) {}

void InGameLinearAbstractProgressBar::Awake() {
    if (_hideAtStart) Hide(true);
    if (Slider* back = _backSlider.Get()) back->GetGameObject().SetActive(!_useOneLayer);
    // Both layers start level, so the first SetValue shows only its own change.
    SetValueImmediately(_currentValue);
}

void InGameLinearAbstractProgressBar::UpdateProgressImmediately(Slider* slider, float value) {
    if (!slider) return;
    Tweens::Kill(slider, false);
    slider->SetValue(value);
}

void InGameLinearAbstractProgressBar::UpdateProgressWithAnimation(Slider* slider, float value, bool shouldAddDelay) {
    if (!slider) return;
    Tweens::Kill(slider, false);
    // The lambdas hold a Ref, so a step that runs after the slider is destroyed reads 0 and writes
    // nothing. With _fillSpeed 0.5, a move from 0.2 to 0.7 takes 0.5 / 0.5 = 1 second.
    Ref<Slider> ref(slider);
    // Speed based: the length is the distance over _fillSpeed.
    Tween t = Tweens::To([ref] { return ref ? ref->GetValue() : 0.0f; },
                         [ref](float v) {
                             if (ref) ref->SetValue(v);
                         },
                         value, _fillSpeed)
                  .SetSpeedBased()
                  .SetEase(Ease::Linear)
                  .SetTarget(slider)
                  .SetLink(*slider);
    if (shouldAddDelay) t.SetDelay(_backSliderDelay);
}

void InGameLinearAbstractProgressBar::SetValueImmediately(float value) {
    _currentValue = std::clamp(value, 0.0f, 1.0f);
    UpdateProgressImmediately(_backSlider.Get(), _currentValue);
    UpdateProgressImmediately(_frontSlider.Get(), _currentValue);
}

void InGameLinearAbstractProgressBar::SetValue(float value) {
    if (_useOneLayer) {
        UpdateProgressWithAnimation(_frontSlider.Get(), value, false);
    } else if (_currentValue < value) {
        // Rising: the gain shows at once behind, the front fills it after the delay.
        UpdateProgressImmediately(_backSlider.Get(), value);
        // From 0.3 to 0.8, the back already stands at 0.8 while the front waits _backSliderDelay
        // at 0.3.
        UpdateProgressWithAnimation(_frontSlider.Get(), value, true);
    } else {
        // Falling (or equal): the loss stays visible behind and drains after the delay.
        UpdateProgressImmediately(_frontSlider.Get(), value);
        UpdateProgressWithAnimation(_backSlider.Get(), value, true);
    }
    // Stored last, because the branches above compare the new value with the old one.
    _currentValue = std::clamp(value, 0.0f, 1.0f);
}

TweenHandle InGameLinearAbstractProgressBar::Show() {
    // A hide still shrinking would switch the bar off after it was shown again.
    _visibilityTween.Kill(false);
    GetGameObject().SetActive(true);
    _visibilityTween = TweenScale(GetTransform(), glm::vec3(1.0f), _showDuration).SetEase(Ease::OutBack).SetLink(*this);
    return _visibilityTween;
}

TweenHandle InGameLinearAbstractProgressBar::Hide(bool withoutAnimation) {
    _visibilityTween.Kill(false);
    if (withoutAnimation) {
        GetGameObject().SetActive(false);
        // A later Show then grows the bar from nothing.
        GetTransform().SetLocalScale(glm::vec3(0.0f));
        return {};
    }
    Ref<GameObject> self(&GetGameObject());
    // Deactivation waits for the end of the shrink; done earlier, it would hide the animation.
    _visibilityTween = TweenScale(GetTransform(), glm::vec3(0.0f), _showDuration).SetLink(*this).OnComplete([self] {
        if (self) self->SetActive(false);
    });
    return _visibilityTween;
}

}  // namespace KeldoGames
