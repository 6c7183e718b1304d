// What the radar points at: nothing while a figure of the grid is in view,
// else the nearest figure to the hole that is still on the level.
#include <gtest/gtest.h>

#include "game/flow/LevelData.h"
#include "game/powerups/RadarIndicatorTargetChooser.h"
#include "game/powerups/RadarManager.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/targets/TinyTargetFixture.h"
#include "platform/core/Camera.h"

using namespace platform;

namespace {

// A camera at the origin looking along +z, the hole 10 ahead of it, and a
// grid of three figures that the test moves about.
struct Chooser {
    Chooser() : engine(EngineConfig{.seed = 3}) {
        engine.CreateGameObject("Camera").AddComponent<Camera>();
        radar = &engine.CreateGameObject("Radar").AddComponent<RadarManager>();
        grid = &engine.CreateGameObject("Grid").AddComponent<HoleTargetsGrid>();
        LevelData level;
        level.targetTemplates = {tiny::TargetPrefab()};
        level.targtsParameters = {HoleTargetParameters{1, 1.0f, 1, {nullptr}}};
        level.gridElementSize = 2.0f;
        level.rowsCount = 1;
        level.columnsCount = 3;
        grid->Generate(level);
        tiny::MakeHole(engine, {0, 0, 10});
        chooser = &engine.CreateGameObject("Chooser").AddComponent<RadarIndicatorTargetChooser>();
    }
    HoleTarget& Figure(std::size_t i) { return *grid->Targets()[i].Get(); }
    void Place(std::size_t i, glm::vec3 at) { Figure(i).GetTransform().SetPosition(at); }
    // All three behind the camera, out of view, at 35, 25 and 15 from the hole.
    void AllOutOfView() {
        Place(0, {0, 0, -25});
        Place(1, {0, 0, -15});
        Place(2, {0, 0, -5});
    }
    GameObject* Chosen() {
        chooser->Choose();
        return radar->GetTarget();
    }
    Engine engine;
    RadarManager* radar;
    HoleTargetsGrid* grid;
    RadarIndicatorTargetChooser* chooser;
};

}  // namespace

TEST(RadarIndicatorTargetChooser, PointsAtNothingWhileAFigureIsInView) {
    Chooser c;
    c.AllOutOfView();
    c.Place(1, {0, 0, 30});  // ahead of the camera
    EXPECT_EQ(c.Chosen(), nullptr);
}

TEST(RadarIndicatorTargetChooser, PointsAtTheNearestFigureLeftOnTheLevel) {
    Chooser c;
    c.AllOutOfView();
    EXPECT_EQ(c.Chosen(), &c.Figure(2).GetGameObject());
    // A swallowed figure, or one whose object is on its way out, is not chosen,
    // nor is one that is in view while it is gone.
    c.Figure(2).MarkAsCollected();
    EXPECT_EQ(c.Chosen(), &c.Figure(1).GetGameObject());
    GameObject& destroyed = c.Figure(1).GetGameObject();
    c.Place(1, {0, 0, 30});
    Destroy(destroyed);
    EXPECT_EQ(c.Chosen(), &c.Figure(0).GetGameObject());
}
