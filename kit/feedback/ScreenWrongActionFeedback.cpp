#include "kit/feedback/ScreenWrongActionFeedback.h"

#include <algorithm>

#include "platform/tween/Tweens.h"

namespace KeldoGames::Kit {

using namespace platform;

namespace {
constexpr float Tolerance = 1e-6f;
}

void ScreenWrongActionFeedback::Start() {
    if (Image* border = _border.Get()) border->color.a = 0.0f;
}

Tween ScreenWrongActionFeedback::Fade(float alpha, float duration) {
    Image* border = _border.Get();
    if (!border) return Tweens::Virtual(0.0f, 1.0f, duration, {});
    Ref<Image> ref(border);
    return Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                      [ref](float a) {
                          if (ref) ref->color.a = a;
                      },
                      alpha, duration)
        .SetTarget(border)
        .SetLink(*border);
}

void ScreenWrongActionFeedback::Show(float intensity, float hideAfter) {
    _fadeSequence.Kill();
    _fadeSequence = Tweens::Sequence();
    _fadeSequence.Append(Fade(std::clamp(intensity, 0.0f, 1.0f) * _borderMaxAlpha, _showDuration));
    if (hideAfter > -Tolerance) {
        _fadeSequence.AppendInterval(std::max(hideAfter, 0.0f));
        _fadeSequence.Append(Fade(0.0f, _hideDuration));
    }
}

void ScreenWrongActionFeedback::Hide() {
    _fadeSequence.Kill();
    // Kept as the running flash, so that a Show after it really stops it.
    _fadeSequence = Tweens::Sequence();
    _fadeSequence.Append(Fade(0.0f, _hideDuration));
}

}  // namespace KeldoGames::Kit
