/*
 * Shows a counter's text and plays a grow-and-shrink pulse on it. One tween is built on the first
 * SetText and replayed on later ones, until OnDestroy kills it.
 */
#include "game/hud/ScoreUIController.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void ScoreUIController::Configure(ScoreType scoreType, platform::RectTransform* imageTransform, platform::Text* scoreText) {
    type = scoreType;
    _imageTransform = imageTransform;
    _scoreText = scoreText;
}

void ScoreUIController::SetText(const std::string& scoreText) {
    platform::Text* text = _scoreText.Get();
    if (!text) return;
    text->SetText(scoreText);
    if (!_scaleTween.IsActive()) {
        // Two yoyo loops of 0.2 s grow the text and bring it back. Without SetAutoKill(false) the
        // finished tween would die and be rebuilt on each change.
        _scaleTween = platform::TweenScale(text->GetTransform(), TargetScale, PulseSeconds)
                          .SetEase(platform::Ease::OutQuad)
                          .SetLoops(2, platform::LoopType::Yoyo)
                          .SetAutoKill(false);
        return;
    }
    _scaleTween.ChangeStartValue(InitialScale, PulseSeconds);
    _scaleTween.Restart();
}

void ScoreUIController::OnDestroy() {
    if (_scaleTween.IsActive()) _scaleTween.Kill();
}
