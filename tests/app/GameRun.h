#pragma once
// A run of the assembled game scene for tests: the shipped designer tables
// with levels of the test's own, an engine over a fresh data folder, the
// scripted pointer and the UI system, as a headless run of the game has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "game/flow/GameManager.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/Time.h"
#include "platform/prefs/TempDataFolder.h"
#include "platform/render/Material.h"
#include "platform/ui/UISystem.h"

namespace gamerun {

// One block of countOnGrid x countOnGrid figures in a single cell ahead of
// the hole's start.
inline LevelData Level(int time, int points = 5, int winPercent = 50, float cell = 2.0f) {
    LevelData level;
    level.name = "test";
    level.targetTemplates = {HoleTargetPrefab::Make()};
    level.targtsParameters = {
        HoleTargetParameters{points, 1.0f, 2, {platform::Material::Create("Block", {1.0f, 0.35f, 0.3f})}}};
    level.gridElementSize = cell;
    level.winPercent = winPercent;
    level.time = time;
    return level;
}

class GameRun {
public:
    // `before` runs with the data folder's store open, before the scene is built.
    void Start(std::vector<LevelData> levels, GameSetup setup = {}, const std::function<void()>& before = {}) {
        platform::Assets::SetRoot(GOBBLE_ASSETS_DIR);
        GameDataResult loaded = LoadGameData();
        ASSERT_TRUE(loaded.data) << loaded.error;
        data = std::move(*loaded.data);
        data.levels = std::move(levels);
        engine.reset();
        engine = std::make_unique<platform::Engine>(platform::EngineConfig{
            .dataDir = folder.Path(), .seed = 3, .screenWidth = screen.x, .screenHeight = screen.y});
        input = &static_cast<platform::ScriptedInput&>(engine->AddSystem(std::make_unique<platform::ScriptedInput>()));
        engine->AddSystem(std::make_unique<platform::UISystem>());
        if (before) before();
        engine->RegisterScene(1, "Game", [this, setup](platform::Scene& s) { BuildGameScene(s, data, setup); });
        engine->LoadSceneImmediate(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
    // Holds the pointer until the first frame that may start play: play starts.
    void Touch() {
        const int until = std::max(platform::Time::FrameCount() + 1, 31);
        input->Press(platform::Time::FrameCount() + 1, {540, 300});
        input->Release(until + 1);
        Frames(until - platform::Time::FrameCount());
        ASSERT_TRUE(GameManager::Instance()->IsGameStarted());
    }
    // Runs until `done` or `seconds` of game time have passed.
    template <class Pred>
    void RunUntil(Pred done, float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames && !done(); ++i) engine->RunFrame();
    }

    platform::GameObject* Find(const std::string& name) const {
        for (const auto& go : engine->ActiveScene().Objects())
            if (go->GetName() == name) return go.get();
        return nullptr;
    }

    glm::ivec2 screen{1080, 1920};  // the headless screen the camera and the canvas see
    TempDataFolder folder;
    GameData data;
    std::unique_ptr<platform::Engine> engine;
    platform::ScriptedInput* input = nullptr;
};

}  // namespace gamerun
