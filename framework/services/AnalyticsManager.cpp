/*
 * Forwards the game's level and tutorial events to the relay's own events, through one lambda for
 * each source that is present.
 */
#include "framework/services/AnalyticsManager.h"

namespace KeldoGames {

void AnalyticsManager::OnEnable() {
    // Subscribed once for the scene's life; a restart is not relayed.
    if (_subscribed || !_sources) return;
    // Set only once a source function exists, so an enable that came too early can still be
    // followed by one that subscribes.
    _subscribed = true;
    const Sources sources = _sources();
    if (sources.levelStart) sources.levelStart->Subscribe([this](int level) { OnGameStart(level); });
    if (sources.levelCompleted) sources.levelCompleted->Subscribe([this](int level) { OnGameComplete(level); });
    if (sources.levelFail) sources.levelFail->Subscribe([this](int level) { OnGameFailed(level); });
    if (sources.tutorialShow) sources.tutorialShow->Subscribe([this] { OnTutorialShow(); });
    if (sources.tutorialHide) sources.tutorialHide->Subscribe([this] { OnTutorialHide(); });
}

}  // namespace KeldoGames
