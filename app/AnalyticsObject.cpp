/*
 * Builds one scene object that carries the analytics relay and the handlers beside it. The relay
 * is given a callback, not pointers, so each controller is looked up when the callback runs.
 */
#include "app/AnalyticsObject.h"

#include "framework/services/AnalyticsManager.h"
#include "framework/services/EventTrackerHandler.h"
#include "framework/services/LaunchPartnerHandler.h"
#include "framework/services/MetricsPlatformHandler.h"
#include "framework/services/PublisherSdkHandler.h"
#include "framework/services/RetentionAnalytics.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "platform/core/GameObject.h"

using namespace KeldoGames;

void BuildAnalytics(platform::Scene& scene) {
    platform::GameObject& analytics = scene.CreateGameObject("Analytics");
    // Resolved when the relay is first enabled: by then the whole scene is
    // built, though the game controller may not be awake yet.
    analytics.AddComponent<AnalyticsManager>().SetSources([] {
        AnalyticsManager::Sources sources;
        // With no controller the three level sources keep their default values. Otherwise they
        // point at events inside the controller itself, so they hold only while it lives.
        if (GameManager* game = GameManager::Instance()) {
            sources.levelStart = &game->LevelStartEvent;
            sources.levelCompleted = &game->LevelCompletedEvent;
            sources.levelFail = &game->LevelFailEvent;
        }
        // Checked apart from the game controller, so either set of events can be filled in without
        // the other.
        if (UIController* ui = UIController::Instance()) {
            sources.tutorialShow = &ui->TutorialShowEvent;
            sources.tutorialHide = &ui->TutorialHideEvent;
        }
        return sources;
    });
    analytics.AddComponent<PublisherSdkHandler>();
    analytics.AddComponent<MetricsPlatformHandler>();
    analytics.AddComponent<EventTrackerHandler>();
    analytics.AddComponent<LaunchPartnerHandler>();
    analytics.AddComponent<RetentionAnalytics>();
}
