#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace KeldoGames::Kit {

// Moves its object back and forth for ever, from where it stands.
class FloatingAnimation : public platform::Component {
public:
    glm::vec3 _direction{0.0f, 0.0f, 1.0f};
    platform::Ease _easeType = platform::Ease::InCubic;
    float _moveAmount = 1.0f;
    float _stepDuration = 0.6f;

    bool IsFloating() const { return _tween.IsActive(); }

public:
    void Start() override;
    // The tween is this component's: it ends with it.
    void OnDestroy() override { _tween.Kill(); }

private:
    platform::Tween _tween;
};

}  // namespace KeldoGames::Kit
