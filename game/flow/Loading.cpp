/*
 * Holds the change to the game scene back in a coroutine until analytics is ready.
 */
#include "game/flow/Loading.h"

#include "game/powerups/WaitForCondition.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"

void Loading::OnEnable() {
    // Once per start of the application.
    if (_started) return;
    // Set before the routine starts, so enabling again cannot queue a second load.
    _started = true;
    StartRoutine(LoadWhenReady());
}

platform::Routine Loading::LoadWhenReady() {
    co_await WaitForCondition([] { return platform::Analytics::IsInitialised(); });
    platform::SceneManager::LoadScene(_sceneToLoad);
}
