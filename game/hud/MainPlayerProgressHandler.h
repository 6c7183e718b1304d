#pragma once
#include "game/hud/IProgressBar.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class LevelProgressController;

// The player's bar: the single default bar when the scene has it switched on,
// otherwise the player's bar inside the race group. Chosen once, at creation.
class MainPlayerProgressHandler : public platform::Component, public IProgressBar {
public:
    void SetBars(LevelProgressController* defaultBar, LevelProgressController* multiplayerBar);
    LevelProgressController* Current() const { return _currentProgressController.Get(); }

    void Reset() override;
    float GetProgress() const override;
    void SetProgress(float progress, bool isWithAnimation) override;

    void Awake() override;

private:
    platform::Ref<LevelProgressController> _defaultProgressController;
    platform::Ref<LevelProgressController> _multiplayerProgressController;
    platform::Ref<LevelProgressController> _currentProgressController;
};
