#pragma once

namespace KeldoGames {

// One analytics service behind the relay: a handler sits beside the
// AnalyticsManager, subscribes to its events and calls its own service.
class IAnalyticsHandler {
public:
    virtual ~IAnalyticsHandler() = default;
    // Runs once, when the handler is first enabled, before its first frame.
    virtual void Init() = 0;
    virtual void OnLevelStart(int startedLevel) = 0;
    virtual void OnLevelFailed(int failedLevel) = 0;
    virtual void OnLevelComplete(int completedLevel) = 0;
};

}  // namespace KeldoGames
