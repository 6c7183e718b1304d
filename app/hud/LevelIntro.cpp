#include "app/hud/LevelIntro.h"

#include <algorithm>
#include <string>

#include "app/hud/HudStyle.h"
#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

using namespace platform;

void LevelIntro::Configure(Text* title, Text* goal) {
    _title = Ref<Text>(title);
    _goal = Ref<Text>(goal);
    SetStrength(0.0f);
}

void LevelIntro::Awake() {
    SetUpdateEnabled(false);
    if (LevelManager* levels = LevelManager::Instance()) {
        Ref<LevelIntro> self(this);
        levels->LevelLoadedEvent.Subscribe([self] {
            if (LevelIntro* intro = self.Get()) intro->Show();
        });
    }
}

void LevelIntro::Show() {
    LevelManager* levels = LevelManager::Instance();
    if (!levels || !levels->HasLevelData()) return;
    const std::string& title = levels->CurrentLevelData().title;
    if (Text* t = _title.Get())
        t->SetText(title.empty() ? "Level " + std::to_string(levels->GetCurrentLevel()) : title);
    if (Text* g = _goal.Get()) {
        const LevelCompleteDetector* detector = LevelCompleteDetector::Instance();
        g->SetText("Goal: " + std::to_string(detector ? detector->PointsCountToWin() : 0) + " points");
    }
    _age = 0.0f;
    _fadeRate = 0.0f;
    SetStrength(1.0f);
    SetUpdateEnabled(true);
}

void LevelIntro::Update() {
    // Game time: the intro waits with the game while it is paused.
    _age += Time::DeltaTime();
    // A press the UI left to the field; one held since before the load (a
    // popup's button) is not a new touch.
    if (_fadeRate == 0.0f && Input::GetMouseButtonDown(0)) _fadeRate = 1.0f / TouchFadeTime;
    if (_fadeRate == 0.0f && _age >= HoldTime) _fadeRate = 1.0f / FadeTime;
    if (_fadeRate > 0.0f) SetStrength(_strength - _fadeRate * Time::DeltaTime());
    if (_strength <= 0.0f) SetUpdateEnabled(false);
}

void LevelIntro::SetStrength(float strength) {
    _strength = std::clamp(strength, 0.0f, 1.0f);
    for (Text* text : {_title.Get(), _goal.Get()}) {
        if (!text) continue;
        text->color.a = _strength;
        text->SetEnabled(_strength > 0.0f);
    }
}

LevelIntro& BuildLevelIntro(RectTransform& root) {
    // In the open field, 30 % down: under the HUD's top rows (which end about
    // a fifth of the way down) and above the tutorial's line in the middle and
    // the hole 60 % down, on tall phones and squat windows alike.
    constexpr glm::vec2 Anchor{0.5f, 0.7f};
    Text& title = UIFactory::CreateText(root.GetTransform(), "IntroTitle", "", Anchor, {0, 0}, {960, 120}, 92);
    title.outline = 8.0f;
    title.outlineColor = HudStyle::Ink;
    title.bestFit = true;
    Text& goal = UIFactory::CreateText(root.GetTransform(), "IntroGoal", "", Anchor, {0, -100}, {800, 80}, 56,
                                       HudStyle::Gold);
    goal.outline = 6.0f;
    goal.outlineColor = HudStyle::Ink;
    goal.bestFit = true;
    for (Text* t : {&title, &goal}) t->raycastTarget = false;
    LevelIntro& intro = title.GetGameObject().AddComponent<LevelIntro>();
    intro.Configure(&title, &goal);
    return intro;
}
