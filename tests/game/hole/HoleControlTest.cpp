// Steering: the border clamp, the move, the speed upgrade, and the pause for
// the upgrade panel.
#include <gtest/gtest.h>

#include "game/flow/LevelData.h"
#include "game/hole/HoleControl.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgradeButton.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "game/upgrades/HoleUpgradeProgressBar.h"
#include "game/upgrades/HoleUpgrades.h"
#include "game/targets/TinyTargetFixture.h"

using namespace platform;
using KeldoGames::FloatRange;

namespace {

TEST(HoleControlClamp, EachAxisTestsTheLowerBoundFirst) {
    struct Case {
        float value, lower, upper, expected;
    };
    const Case cases[] = {
        {0.0f, -5.0f, 5.0f, 0.0f},   // inside
        {-6.0f, -5.0f, 5.0f, -5.0f}, // below
        {6.0f, -5.0f, 5.0f, 5.0f},   // above
        {5.0f, -5.0f, 5.0f, 5.0f},   // on the bound
        // An empty range (the hole is wider than the grid): the lower bound
        // wins from either side, so the hole never flips between the two.
        {0.0f, 1.0f, -1.0f, 1.0f},
        {-3.0f, 1.0f, -1.0f, 1.0f},
        {3.0f, 1.0f, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoleControl::ClampAxis(c.value, c.lower, c.upper), c.expected)
            << c.value << " in [" << c.lower << ", " << c.upper << "]";
    }
    // Half the hole's size inside each border.
    glm::vec3 p = HoleControl::ClampToBorders({100, 7, -100}, FloatRange(-10, 10), FloatRange(-20, 20), 3.0f);
    EXPECT_EQ(p, glm::vec3(8.5f, 7, -18.5f));
}

class HoleControlTest : public ::testing::Test {
protected:
    HoleControlTest() : engine(EngineConfig{.seed = 5}) {
        HoleUpgradesData data;
        data._speeds = {6.0f, 9.0f};
        data._sizes = {1.0f, 1.5f};
        GameObject& managers = engine.CreateGameObject("Managers");
        upgrades = &managers.AddComponent<HoleUpgrades>();
        upgrades->SetData(data);
        bar = &managers.AddComponent<HoleUpgradeProgressBar>();
        panel = &managers.AddComponent<HoleUpgradePanel>();
        grid = &managers.AddComponent<HoleTargetsGrid>();
        LevelData level;
        level.targetTemplates = {tiny::TargetPrefab()};
        level.targtsParameters = {HoleTargetParameters{1, 1.0f, 1, {nullptr}}};
        level.gridElementSize = 2.0f;
        level.rowsCount = 1;
        level.columnsCount = 3;  // targets at x = -2, 0, 2: borders x [-6, 6], z [-4, 4]
        grid->Generate(level);
        hole = tiny::MakeHole(engine);  // main trigger radius 1: half a hole of 0.5
        control = &hole.hole->GetGameObject().AddComponent<HoleControl>();
        control->Configure(hole.hole, nullptr, 0.5f);
        engine.RunFrame();
    }
    Engine engine;
    HoleUpgrades* upgrades;
    HoleUpgradeProgressBar* bar;
    HoleUpgradePanel* panel;
    HoleTargetsGrid* grid;
    tiny::HoleParts hole;
    HoleControl* control;
};

TEST_F(HoleControlTest, MovesBySensitivityTimesSpeedAndStopsAtTheBorder) {
    EXPECT_FLOAT_EQ(control->Speed(), 3.0f);
    control->Steer(1.0f, -0.5f, 0.1f);
    EXPECT_NEAR(hole.hole->Position().x, 0.3f, 1e-5f);
    EXPECT_NEAR(hole.hole->Position().z, -0.15f, 1e-5f);
    control->Steer(0.0f, 0.0f, 0.1f);  // released: it stays
    EXPECT_NEAR(hole.hole->Position().x, 0.3f, 1e-5f);
    for (int i = 0; i < 100; ++i) control->Steer(1.0f, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(hole.hole->Position().x, 6.0f - 0.5f);
    EXPECT_FLOAT_EQ(hole.hole->Position().z, 4.0f - 0.5f);
    EXPECT_EQ(hole.hole->Position().y, 0.0f);
    // A bigger hole (larger scale) gets a smaller margin.
    hole.hole->GetTransform().SetLocalScale(glm::vec3(2.0f));
    control->Steer(1.0f, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(hole.hole->Position().x, 6.0f - 0.25f);
}

TEST_F(HoleControlTest, WithoutPlayTheFrameDoesNotMoveTheHole) {
    const glm::vec3 before = hole.hole->Position();
    engine.RunFrames(10);  // no game manager in this scene: play never started
    EXPECT_EQ(hole.hole->Position(), before);
}

TEST_F(HoleControlTest, TheSpeedUpgradeChangesTheSpeed) {
    upgrades->Upgrade(HoleUpgradeType::Speed);
    EXPECT_FLOAT_EQ(control->Speed(), 4.5f);
    upgrades->Upgrade(HoleUpgradeType::Size);
    EXPECT_FLOAT_EQ(control->Speed(), 4.5f);
}

TEST_F(HoleControlTest, AFullBarPausesTheSteeringUntilThePanelClosesWithOneSubscriptionForTheRun) {
    GameObject& buttons = engine.CreateGameObject("Buttons");
    HoleUpgradePanel::Settings offers;
    offers.buttonTemplate = Prefab("Button", [](GameObject& root) { root.AddComponent<HoleUpgradeButton>(); });
    offers.settings = {HoleUpgradeButtonSettings{HoleUpgradeType::Speed, "Speed", "speed", "", 0}};
    offers.container = &buttons;
    panel->Configure(offers);

    const std::size_t subscribers = panel->CloseEvent.SubscriberCount();
    const std::size_t ticking = engine.TickCount(TickUpdate);
    for (int fill = 0; fill < 3; ++fill) {
        ASSERT_TRUE(panel->Show());  // what the screen controller does on a fill
        bar->FillEvent.Raise();
        engine.RunFrame();
        EXPECT_TRUE(control->IsPaused());
        EXPECT_EQ(engine.TickCount(TickUpdate), ticking - 1);  // the steering's frame handler is off
        panel->Hide();
        engine.RunFrame();
        EXPECT_FALSE(control->IsPaused());
        EXPECT_EQ(engine.TickCount(TickUpdate), ticking);
    }
    EXPECT_EQ(panel->CloseEvent.SubscriberCount(), subscribers + 1);
    EXPECT_EQ(bar->PointsCount(), 0);
}

}  // namespace
