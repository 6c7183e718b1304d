/*
 * Shows the value as an angle on the ring's material, at once or as a sweep. Both setters store
 * the clamped value first, then kill the material's running tween, so the latest call decides the
 * angle. Without a material they only record the value; Awake fetches the material and then
 * applies what was recorded. Show and Hide switch the object on and off without animation and
 * return empty handles.
 */
#include "framework/ui/InGameRadialAbstractProgressBar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace KeldoGames {

using namespace platform;

const int InGameRadialAbstractProgressBar::Arc2PropertyIn = Material::PropertyToId("_Arc2");

InGameRadialAbstractProgressBar::InGameRadialAbstractProgressBar(Settings s)
    : _progressBar(s.progressBar), _fillSpeed(s.fillSpeed), _moveUpAmount(s.moveUpAmount),
      _scaleUpFactor(s.scaleUpFactor), _showDuration(s.showDuration), _hideAtStart(s.hideAtStart),
      _currentValue(std::clamp(s.currentValue, 0.0f, 1.0f)) {}

void InGameRadialAbstractProgressBar::Awake() {
    if (SpriteRenderer* r = _progressBar.Get()) {
        // Called for its effect only; the pointer kept comes from the next line.
        r->GetMaterial();  // the renderer's own instance
        _progressBarMaterial = r->GetSharedMaterial();
    }
    SetValueImmediately(_currentValue);
    if (_hideAtStart) Hide(true);
    else Show();
}

void InGameRadialAbstractProgressBar::SetValueImmediately(float value) {
    _currentValue = std::clamp(value, 0.0f, 1.0f);
    if (_progressBarMaterial) {
        Tweens::Kill(_progressBarMaterial.get(), false);
        // A value of 0.25 gives 0.75 x 360 = 270 degrees of empty sweep.
        _progressBarMaterial->SetFloat(Arc2PropertyIn, (1.0f - _currentValue) * 360.0f);
    }
}

void InGameRadialAbstractProgressBar::SetValue(float value) {
    _currentValue = std::clamp(value, 0.0f, 1.0f);
    if (!_progressBarMaterial) return;
    Material* m = _progressBarMaterial.get();
    Tweens::Kill(m, false);
    // The tween keeps the material alive by sharing it.
    MaterialPtr keep = _progressBarMaterial;
    // Speed is in degrees: at 360 per second, going from 0 to 0.5 covers 180 degrees in half a
    // second.
    Tweens::To([keep] { return keep->GetFloat(Arc2PropertyIn); },
               [keep](float v) { keep->SetFloat(Arc2PropertyIn, v); }, (1.0f - _currentValue) * 360.0f, _fillSpeed)
        .SetSpeedBased()
        .SetTarget(m)
        .SetLink(*this);
}

TweenHandle InGameRadialAbstractProgressBar::Show() {
    GetGameObject().SetActive(true);
    return {};
}

TweenHandle InGameRadialAbstractProgressBar::Hide(bool withoutAnimation) {
    Tweens::Kill(&GetTransform(), false);
    GetGameObject().SetActive(false);
    if (withoutAnimation) GetTransform().SetLocalScale(glm::vec3(0.0f));
    return {};
}

}  // namespace KeldoGames
