#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// The start-up scene's loading screen: waits, checking once per frame, until
// the analytics client reports that it is initialised, then opens the game
// scene in place of this one.
class Loading : public platform::Component {
public:
    void SetSceneToLoad(int buildIndex) { _sceneToLoad = buildIndex; }

    void OnEnable() override;

private:
    platform::Routine LoadWhenReady();

    int _sceneToLoad = 1;
    bool _started = false;
};
