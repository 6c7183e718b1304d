#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"

namespace platform {
class RectTransform;
}

// Swings the tutorial hand left, right, down and up once from where it
// stands: four legs of 1 s out and back, 8 s in all, not restarted.
class SwipeTutorialHandController : public platform::Component {
public:
    platform::Ease easeType = platform::Ease::InOutSine;
    float offset = 300.0f;  // canvas units each side

    void Start() override;
    void OnDestroy() override { _moveSequence.Kill(false); }

private:
    platform::RectTransform* _rect = nullptr;
    glm::vec2 _initialPos{0.0f};
    platform::Sequence _moveSequence;
};
