#pragma once
#include "framework/utilities/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Image.h"

namespace KeldoGames::Kit {

// A coloured screen border that flashes when the player does something
// wrong. One flash runs at a time: Show and Hide stop the running one,
// its fade-out included.
class ScreenWrongActionFeedback : public Singleton<ScreenWrongActionFeedback> {
public:
    float _borderMaxAlpha = 1.0f;
    float _showDuration = 0.15f;
    float _hideDuration = 0.35f;

    void SetBorder(platform::Image* border) { _border = border; }

    void Show() { Show(1.0f, -1.0f); }
    void Show(float intensity) { Show(intensity, -1.0f); }
    // Fades in to clamp(intensity, 0, 1) of the full opacity; with hideAfter
    // 0 or more, fades out again after that pause, else stays shown.
    void Show(float intensity, float hideAfter);
    void ShowAndHide() { Show(1.0f, 0.0f); }
    void Hide();

public:
    void Start() override;

private:
    platform::Tween Fade(float alpha, float duration);

    platform::Ref<platform::Image> _border;
    platform::Sequence _fadeSequence;
};

}  // namespace KeldoGames::Kit
