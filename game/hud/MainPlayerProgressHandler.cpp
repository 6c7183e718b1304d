/*
 * Forwards the progress bar calls to whichever of two bars Awake picked. SetBars only stores the
 * candidates, so it has to run before Awake. Without a picked bar, GetProgress returns 0 and the
 * other calls do nothing.
 */
#include "game/hud/MainPlayerProgressHandler.h"

#include "game/hud/LevelProgressController.h"
#include "platform/core/GameObject.h"

void MainPlayerProgressHandler::SetBars(LevelProgressController* defaultBar, LevelProgressController* multiplayerBar) {
    _defaultProgressController = defaultBar;
    _multiplayerProgressController = multiplayerBar;
}

void MainPlayerProgressHandler::Awake() {
    // The default bar's own flag decides, whatever its parents.
    const bool useDefault = _defaultProgressController && _defaultProgressController->GetGameObject().IsActiveSelf();
    // A missing default bar also leads to the multiplayer bar, which may itself be null; the
    // methods below check for that.
    _currentProgressController = useDefault ? _defaultProgressController : _multiplayerProgressController;
}

void MainPlayerProgressHandler::Reset() {
    if (_currentProgressController) _currentProgressController->Reset();
}

float MainPlayerProgressHandler::GetProgress() const {
    return _currentProgressController ? _currentProgressController->GetProgress() : 0.0f;
}

void MainPlayerProgressHandler::SetProgress(float progress, bool isWithAnimation) {
    if (_currentProgressController) _currentProgressController->SetProgress(progress, isWithAnimation);
}
