#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

// The level's name and goal, shown in the open field as each level loads and
// faded out after a moment or at the first press on the field. It catches no
// press: the first touch steers the hole as it would without it.
class LevelIntro : public platform::Component {
public:
    static constexpr float HoldTime = 1.8f;     // seconds at full strength
    static constexpr float FadeTime = 0.4f;     // seconds to fade after the hold
    static constexpr float TouchFadeTime = 0.2f;  // seconds to fade once the player presses

    void Configure(platform::Text* title, platform::Text* goal);

    // The current level's texts, at full strength.
    void Show();
    // 0 hidden, 1 at full strength.
    float Strength() const { return _strength; }

    void Awake() override;
    void Update() override;

private:
    void SetStrength(float strength);

    platform::Ref<platform::Text> _title;
    platform::Ref<platform::Text> _goal;
    float _age = 0.0f;
    float _strength = 0.0f;
    float _fadeRate = 0.0f;  // strength lost per second once fading; 0 while holding
};

// The two texts on `root`, in the style of the HUD's other labels, with their
// LevelIntro; hidden until the first level loads.
LevelIntro& BuildLevelIntro(platform::RectTransform& root);
