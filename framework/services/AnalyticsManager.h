#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace KeldoGames {

// Relays the game's level and tutorial moments to the analytics handlers on
// its object. It knows no analytics service, and no game type either: the
// scene hands it the game's events.
class AnalyticsManager : public platform::Component {
public:
    // The game's events to relay; any may be missing.
    struct Sources {
        platform::Event<int>* levelStart = nullptr;
        platform::Event<int>* levelCompleted = nullptr;
        platform::Event<int>* levelFail = nullptr;
        platform::Event<>* tutorialShow = nullptr;
        platform::Event<>* tutorialHide = nullptr;
    };

    platform::Event<int> LevelStartEvent;
    platform::Event<int> LevelFailedEvent;
    platform::Event<int> LevelCompletedEvent;
    platform::Event<> TutorialShowEvent;
    platform::Event<> TutorialHideEvent;

    // Asked once, when first enabled: the owners of the events may be created
    // after the relay in the same scene build, as long as they exist by then.
    void SetSources(std::function<Sources()> sources) { _sources = std::move(sources); }

    void OnEnable() override;

private:
    void OnGameStart(int startedLevel) { LevelStartEvent.Raise(startedLevel); }
    void OnGameComplete(int completedLevel) { LevelCompletedEvent.Raise(completedLevel); }
    void OnGameFailed(int failedLevel) { LevelFailedEvent.Raise(failedLevel); }
    void OnTutorialShow() { TutorialShowEvent.Raise(); }
    void OnTutorialHide() { TutorialHideEvent.Raise(); }

    std::function<Sources()> _sources;
    bool _subscribed = false;
};

}  // namespace KeldoGames
