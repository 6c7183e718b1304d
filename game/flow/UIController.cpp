/*
 * Switches the panels and popups on and off and forwards level number and progress to the HUD. A
 * click on next or replay first swaps the popups for the loading cover and raises its event a
 * frame later; the level load that follows in LevelManager hides the cover again. The haptic
 * switch runs apart from this: its stored state is read on waking, then each toggle updates the
 * icons and the vibration manager.
 */
#include "game/flow/UIController.h"

#include "framework/services/VibrationManager.h"
#include "game/hud/LevelText.h"
#include "game/hud/MainPlayerProgressHandler.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Toggle.h"

namespace {
// Panels are optional: an unset reference is skipped, so callers need no checks of their own.
void Show(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

// Must run before Awake, which returns early without a haptic button and then neither applies the
// stored choice nor listens for clicks.
void UIController::SetPanels(const Panels& p) {
    _levelProgressController = p.levelProgressController;
    _levelText = p.levelText;
    _hudPanel = p.hudPanel;
    _levelUpPanel = p.levelUpPanel;
    _gameOverPanel = p.gameOverPanel;
    _tutorialPanel = p.tutorialPanel;
    _upgradePanel = p.upgradePanel;
    _loadingPanel = p.loadingPanel;
    _hapticBtn = p.hapticBtn;
    _hapticOn = p.hapticOn;
    _hapticOff = p.hapticOff;
    _gameOverPopupShowDelay = p.gameOverPopupShowDelay;
}

void UIController::Awake() {
    Singleton::Awake();
    if (!_hapticBtn) return;
    // The stored choice is shown before the listener is attached, so loading
    // it is not a click; anything but 1 counts as off.
    const bool isOn = platform::PlayerPrefs::GetInt(KeldoGames::VibrationManager::IsVibrationOn, 1) == 1;
    _hapticBtn->SetIsOnWithoutNotify(isOn);
    _hapticBtn->onValueChanged.Subscribe([this](bool on) { OnHapticToggled(on); });
    // Setting the toggle without notifying calls no listener, so icons and vibration manager are
    // brought in line here.
    ApplyHapticState(isOn);
}

void UIController::ApplyHapticState(bool isOn) {
    Show(_hapticOn, isOn);
    Show(_hapticOff, !isOn);
    KeldoGames::VibrationManager::OnHapticStateChanged(isOn);
}

void UIController::OnHapticToggled(bool isOn) {
    ApplyHapticState(isOn);
    // Feedback of the switch itself; switched off first, so turning haptics off is not felt.
    KeldoGames::VibrationManager::Haptic(platform::HapticPreset::MediumImpact);
}

void UIController::ShowTutorial() {
    Show(_tutorialPanel, true);
    TutorialShowEvent.Raise();
}

void UIController::HideTutorial() {
    Show(_tutorialPanel, false);
    TutorialHideEvent.Raise();
}

void UIController::ShowLevelUp() {
    Show(_gameOverPanel, false);
    Show(_levelUpPanel, true);
}

// Returns at once; the popup appears only after the configured delay, while GameManager has
// already ended play.
void UIController::ShowGameOver() { StartRoutine(ShowGameOverDelayed()); }

platform::Routine UIController::ShowGameOverDelayed() {
    co_await platform::WaitForSeconds(_gameOverPopupShowDelay);
    Show(_gameOverPanel, true);
}

void UIController::ShowUpgradePanel() {
    if (_upgradePanel) _upgradePanel->Show();
}

void UIController::HideUpgradePanel() {
    if (_upgradePanel) _upgradePanel->Hide();
}

void UIController::ShowLoadingPanel() { Show(_loadingPanel, true); }
void UIController::HideLoadingPanel() { Show(_loadingPanel, false); }

void UIController::OnNextLevelBtnClick() {
    Show(_gameOverPanel, false);
    // Both popups are hidden whichever button was clicked, so neither can remain over the new
    // attempt.
    Show(_levelUpPanel, false);
    Show(_loadingPanel, true);
    StartRoutine(RaiseNextFrame(&NextLevelBtnClickedEvent));
}

void UIController::OnReplayBtnClick() {
    Show(_gameOverPanel, false);
    Show(_levelUpPanel, false);
    Show(_loadingPanel, true);
    StartRoutine(RaiseNextFrame(&ReplayBtnClickedEvent));
}

// The pointer refers to an event member of this controller, so it is valid only while the
// controller exists.
platform::Routine UIController::RaiseNextFrame(platform::Event<>* event) {
    // The loading cover is drawn at the end of this frame, before the level is replaced.
    co_await platform::NextFrame();
    event->Raise();
}

void UIController::SetLevelProgress(float progress) {
    if (_levelProgressController) _levelProgressController->SetProgress(progress, false);
}

// Takes the number shown to the player, counted from 1: GameManager passes the zero-based index
// plus 1, so index 0 arrives as 1.
void UIController::SetLevel(int levelNumber) {
    if (_levelText) _levelText->SetLevelIndex(levelNumber);
}
