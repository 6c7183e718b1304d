/*
 * Connects the relay on the same object to the analytics client. The first enable runs Init, which
 * subscribes to the relay's events and then reports the main menu; after that, each event is
 * passed on to the client that is current at that moment.
 */
#include "framework/services/PublisherSdkHandler.h"

#include "framework/services/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/Analytics.h"

namespace KeldoGames {

using platform::Analytics;

void PublisherSdkHandler::OnEnable() {
    if (_initialised) return;
    // Raised before Init, so enabling the object again neither subscribes twice nor reports the
    // main menu twice.
    _initialised = true;
    Init();
}

void PublisherSdkHandler::Init() {
    _analyticsManager = GetGameObject().GetComponent<AnalyticsManager>();
    if (_analyticsManager) {
        // Through the virtual operations, so a derived handler's own are called.
        _analyticsManager->LevelStartEvent.Subscribe([this](int level) { OnLevelStart(level); });
        _analyticsManager->LevelFailedEvent.Subscribe([this](int level) { OnLevelFailed(level); });
        _analyticsManager->LevelCompletedEvent.Subscribe([this](int level) { OnLevelComplete(level); });
        _analyticsManager->TutorialShowEvent.Subscribe([this] { OnTutorialShow(); });
        _analyticsManager->TutorialHideEvent.Subscribe([this] { OnTutorialHide(); });
    }
    // Reported whether or not a relay was found.
    Analytics::Current().MainMenuLoaded();
}

void PublisherSdkHandler::OnLevelStart(int startedLevel) {
    Analytics& sdk = Analytics::Current();
    // Gameplay is announced at every level start, not just the first, and ahead of the level
    // itself.
    sdk.GameplayStarted();
    sdk.LevelStarted(startedLevel);
}

// The client gets no level number here or on completion; only the start carries one.
void PublisherSdkHandler::OnLevelFailed(int /*failedLevel*/) { Analytics::Current().LevelFailed(); }

void PublisherSdkHandler::OnLevelComplete(int /*completedLevel*/) { Analytics::Current().LevelCompleted(); }

// The game has a single tutorial step.
void PublisherSdkHandler::OnTutorialShow() { Analytics::Current().TutorialStepStarted(0); }

void PublisherSdkHandler::OnTutorialHide() { Analytics::Current().TutorialStepCompleted(); }

}  // namespace KeldoGames
