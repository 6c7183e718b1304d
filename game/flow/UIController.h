#pragma once
#include "framework/utilities/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class GameObject;
class Toggle;
}  // namespace platform
class MainPlayerProgressHandler;
class LevelText;
class HoleUpgradePanel;

// Owns the screen panels: tutorial, win and fail popups, loading cover, the
// upgrade panel and the haptics switch. Turns the popups' buttons into events
// one frame later, so the loading cover is drawn before the level is replaced.
class UIController : public KeldoGames::Singleton<UIController> {
public:
    platform::Event<> ReplayBtnClickedEvent;
    platform::Event<> NextLevelBtnClickedEvent;
    platform::Event<> TutorialShowEvent;
    platform::Event<> TutorialHideEvent;

    // The scene's pieces; set by the scene builder before Awake.
    struct Panels {
        MainPlayerProgressHandler* levelProgressController = nullptr;
        LevelText* levelText = nullptr;
        platform::GameObject* hudPanel = nullptr;
        platform::GameObject* levelUpPanel = nullptr;
        platform::GameObject* gameOverPanel = nullptr;
        platform::GameObject* tutorialPanel = nullptr;
        HoleUpgradePanel* upgradePanel = nullptr;
        platform::GameObject* loadingPanel = nullptr;
        platform::Toggle* hapticBtn = nullptr;
        platform::GameObject* hapticOn = nullptr;
        platform::GameObject* hapticOff = nullptr;
        float gameOverPopupShowDelay = 0.1f;
    };
    void SetPanels(const Panels& panels);

    void ShowTutorial();
    void HideTutorial();
    void ShowLevelUp();
    void ShowGameOver();
    void ShowUpgradePanel();
    void HideUpgradePanel();
    void ShowLoadingPanel();
    void HideLoadingPanel();
    void OnNextLevelBtnClick();
    void OnReplayBtnClick();
    void SetLevelProgress(float progress);
    void SetLevel(int levelNumber);

    void Awake() override;

private:
    platform::Routine ShowGameOverDelayed();
    platform::Routine RaiseNextFrame(platform::Event<>* event);
    void OnHapticToggled(bool isOn);
    void ApplyHapticState(bool isOn);

    platform::Ref<MainPlayerProgressHandler> _levelProgressController;
    platform::Ref<LevelText> _levelText;
    platform::Ref<platform::GameObject> _hudPanel;
    platform::Ref<platform::GameObject> _levelUpPanel;
    platform::Ref<platform::GameObject> _gameOverPanel;
    platform::Ref<platform::GameObject> _tutorialPanel;
    platform::Ref<HoleUpgradePanel> _upgradePanel;
    platform::Ref<platform::GameObject> _loadingPanel;
    platform::Ref<platform::Toggle> _hapticBtn;
    platform::Ref<platform::GameObject> _hapticOn;
    platform::Ref<platform::GameObject> _hapticOff;
    float _gameOverPopupShowDelay = 0.1f;
};
