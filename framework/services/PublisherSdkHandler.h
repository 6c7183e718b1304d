#pragma once
#include "framework/services/IAnalyticsHandler.h"
#include "platform/core/Component.h"

namespace KeldoGames {

class AnalyticsManager;

// The working analytics handler: passes the relay's events to the
// publisher's analytics client. Needs an AnalyticsManager on its own object.
class PublisherSdkHandler : public platform::Component, public IAnalyticsHandler {
public:
    void OnEnable() override;

    void Init() override;
    void OnLevelStart(int startedLevel) override;
    void OnLevelFailed(int failedLevel) override;
    void OnLevelComplete(int completedLevel) override;
    virtual void OnTutorialShow();
    virtual void OnTutorialHide();

private:
    AnalyticsManager* _analyticsManager = nullptr;
    bool _initialised = false;
};

}  // namespace KeldoGames
