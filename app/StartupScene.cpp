#include "app/StartupScene.h"

#include "game/flow/Loading.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Analytics.h"

void BuildStartupScene(platform::Scene& scene) {
    // The client opens its file at the next frame start; the loading screen waits for that.
    platform::Analytics::Of(platform::Engine::Current());
    scene.CreateGameObject("Loading").AddComponent<Loading>().SetSceneToLoad(1);
}
