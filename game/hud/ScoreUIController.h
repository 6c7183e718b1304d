#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "game/hud/ScoreType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

// One resource counter: its icon (where collectibles fly to) and a text that
// pulses on every change; a change during a pulse starts the pulse over.
class ScoreUIController : public platform::Component {
public:
    static constexpr float PulseSeconds = 0.2f;  // each way

    glm::vec3 InitialScale{1.0f};
    glm::vec3 TargetScale{1.25f};
    ScoreType type = ScoreType::Coin;

    void Configure(ScoreType scoreType, platform::RectTransform* imageTransform, platform::Text* scoreText);
    platform::RectTransform* ImageTransform() const { return _imageTransform.Get(); }

    void SetText(const std::string& scoreText);

    void OnDestroy() override;

private:
    platform::Ref<platform::RectTransform> _imageTransform;
    platform::Ref<platform::Text> _scoreText;
    platform::Tween _scaleTween;
};
