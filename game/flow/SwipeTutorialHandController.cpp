/*
 * Builds one chained tween sequence that moves the hand along x, then along y, around the position
 * it had at start. Without a rect nothing is built.
 */
#include "game/flow/SwipeTutorialHandController.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

void SwipeTutorialHandController::Start() {
    _rect = GetGameObject().GetComponent<platform::RectTransform>();
    if (!_rect) return;
    _initialPos = _rect->anchoredPosition;
    platform::RectTransform* rect = _rect;
    // Two yoyo loops bring each leg back to its start: from x = 100 with offset 300, it goes to
    // -200 and returns to 100.
    const auto leg = [rect, this](int axis, float to) {
        return platform::Tweens::To([rect, axis] { return rect->anchoredPosition[axis]; },
                                    [rect, axis](float v) { rect->anchoredPosition[axis] = v; }, to, 1.0f)
            .SetEase(easeType)
            .SetLoops(2, platform::LoopType::Yoyo)
            .SetLink(GetGameObject());
    };
    _moveSequence = platform::Tweens::Sequence();
    _moveSequence.Append(leg(0, _initialPos.x - offset))
        .Append(leg(0, _initialPos.x + offset))
        .Append(leg(1, _initialPos.y - offset))
        .Append(leg(1, _initialPos.y + offset))
        .SetLink(GetGameObject());
}
