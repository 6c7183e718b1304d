/*
 * Builds the HUD pieces on a canvas without the game scene, runs a frame and compares where their
 * rectangles end up, in pixels. Each screen size gets a new engine: the upgrade table goes into
 * the scene first, then the canvas, then the pieces under one root, and positions are read only
 * after the build is closed. Rectangles become plain min/max boxes, with y growing upwards. The
 * offers panel comes last, because opening it changes what is on the screen. The second test
 * builds just the race part without rivals.
 */
#include <gtest/gtest.h>

#include "app/hud/HapticToggleHud.h"
#include "app/hud/RaceHud.h"
#include "app/hud/UpgradeHud.h"
#include "app/hud/UpgradeOffersData.h"
#include "framework/ui/InGameLinearAbstractProgressBar.h"
#include "game/hud/LevelProgressController.h"
#include "game/hud/LevelText.h"
#include "game/hud/MainPlayerProgressHandler.h"
#include "game/hud/ProgressGroupFirstPlaceHandler.h"
#include "game/upgrades/HoleUpgradeButton.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"

using namespace platform;

namespace {

struct Box {
    glm::vec2 min, max;
    // The comparisons are strict, so boxes that only share an edge do not overlap: x ranges 0 to
    // 10 and 10 to 20 fail on 10 < 10. Neighbouring elements may therefore touch.
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Starts from one corner and widens over all four, so the order of the corners does not matter and
// a turned rectangle gets the upright box around it.
Box ScreenBox(const RectTransform& rect) {
    glm::vec2 c[4];
    rect.GetScreenCorners(c);
    Box b{c[0], c[0]};
    for (const glm::vec2& p : c) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// The object must carry a RectTransform, since the pointer is dereferenced at once.
Box ScreenBox(const GameObject& object) { return ScreenBox(*object.GetComponent<RectTransform>()); }

// Every active element lies on the screen.
void ExpectOnScreen(const GameObject& root, glm::vec2 screen) {
    for (RectTransform* rect : root.GetComponentsInChildren<RectTransform>()) {
        const Box b = ScreenBox(*rect);
        // Half a pixel of slack for rounding: on a screen 1080 wide, a right edge at 1080.4 passes
        // and one at 1080.6 fails.
        const float eps = 0.5f;
        EXPECT_TRUE(b.min.x >= -eps && b.min.y >= -eps && b.max.x <= screen.x + eps && b.max.y <= screen.y + eps)
            << rect->GetGameObject().GetName() << " at (" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", "
            << b.max.y << ")";
    }
}

}  // namespace

// The whole HUD on one canvas, at a phone's size and at a small window's:
// anchored where it belongs, on the screen, nothing on top of anything else.
TEST(HudLayout, TheHudStaysAnchoredAndOnScreen) {
    UpgradeOffersResult offers =
        LoadUpgradeOffers(std::filesystem::path(GOBBLE_ASSETS_DIR) / "upgrades" / "offers.json");
    // Stops here if the file did not load, because *offers.offers is read in every round of the
    // loop.
    ASSERT_TRUE(offers) << offers.error;
    // The first two sizes have the same 9:16 shape at different scales; the third is narrower for
    // its height, 0.46 against 0.56.
    for (glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(540, 960), glm::ivec2(1440, 3120)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        EngineConfig config;
        config.screenWidth = size.x;
        config.screenHeight = size.y;
        config.seed = 3;
        Engine engine(config);
        const glm::vec2 screen(size);
        engine.BeginBuild();
        HoleUpgradesData table;
        for (HoleUpgradeType t : AllHoleUpgradeTypes) table.Values(t) = {1, 2, 3};
        table._ballCounts = {0, 1, 2};
        table._serializationSettings = KeldoGames::Serialization::SerializationSettings("HudTest", false);
        engine.ActiveScene().CreateGameObject("HoleUpgrades").AddComponent<HoleUpgrades>().SetData(table);
        Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
        RectTransform& hudRoot = UIFactory::CreateRect(canvas.GetTransform(), "Hud", {0.5f, 0.5f}, {0, 0}, {0, 0});
        hudRoot.SetStretched();
        RaceHud race = BuildRaceHud(hudRoot);
        LevelText& level = BuildLevelText(hudRoot);
        UpgradeBarHud bar = BuildUpgradeBar(hudRoot);
        HapticToggleHud haptics = BuildHapticToggle(hudRoot);
        UpgradePanelHud panel = BuildUpgradePanel(hudRoot, *offers.offers);
        engine.EndBuild();
        engine.RunFrame();

        // What the screen controller and the steering are handed.
        ASSERT_TRUE(race.player && race.leader && race.bots && bar.widget && haptics.toggle && panel.panel);
        // These are fatal checks because the pointers are dereferenced further down.
        ASSERT_TRUE(haptics.on && haptics.off);
        EXPECT_EQ(race.bars.size(), 4u);
        EXPECT_EQ(race.player->Current(), race.bars.front());
        EXPECT_FALSE(race.defaultBar->GetGameObject().IsActiveSelf());
        EXPECT_TRUE(bar.textFlyerTemplate);

        ExpectOnScreen(canvas.GetGameObject(), screen);
        const Box levelBox = ScreenBox(level.GetGameObject());
        const Box raceBox = ScreenBox(*race.root);
        const Box toggleBox = ScreenBox(haptics.toggle->GetGameObject());
        const Box barBox = ScreenBox(*bar.root);
        // The limits are shares of the screen height, so they hold at each size: 0.7 of 1920 puts
        // the bottom of the race above 1344.
        EXPECT_GT(raceBox.min.y, screen.y * 0.7f);   // the race and the level at the top
        // The level text stands above the race; one pixel of slack lets the two edges meet.
        EXPECT_GT(levelBox.min.y, raceBox.max.y - 1.0f);
        EXPECT_GT(toggleBox.min.x, screen.x * 0.8f);  // the switch in the top-right corner
        EXPECT_GT(toggleBox.min.y, screen.y * 0.85f);
        EXPECT_LT(barBox.max.y, screen.y * 0.2f);     // the upgrade bar near the bottom
        EXPECT_FALSE(levelBox.Overlaps(toggleBox));
        EXPECT_FALSE(raceBox.Overlaps(toggleBox));
        for (auto* bar1 : race.bars)
            for (auto* bar2 : race.bars)
                if (bar1 != bar2) {
                    // A bar is never compared with itself, since a box with any area overlaps
                    // itself.
                    EXPECT_FALSE(ScreenBox(bar1->GetGameObject()).Overlaps(ScreenBox(bar2->GetGameObject())));
                }

        // The panel's offers in their rows, inside the card and the screen.
        ASSERT_TRUE(panel.panel->Show());
        // Another frame runs after Show(), before the new rows are measured.
        engine.RunFrame();
        ASSERT_EQ(panel.panel->Buttons().size(), 3u);
        ExpectOnScreen(canvas.GetGameObject(), screen);
        const Box offersBox = ScreenBox(*panel.container);
        std::vector<Box> rows;
        for (const auto& button : panel.panel->Buttons()) {
            Box b = ScreenBox(button->GetGameObject());
            EXPECT_GE(b.min.y, offersBox.min.y - 0.5f);
            EXPECT_LE(b.max.y, offersBox.max.y + 0.5f);
            // Each row is compared with the rows before it and only then stored, so every pair is
            // tested once and no row meets itself.
            for (const Box& other : rows) EXPECT_FALSE(b.Overlaps(other));
            rows.push_back(b);
        }
        // The first offer on top.
        EXPECT_GT(rows[0].min.y, rows[1].max.y - 0.5f);
        panel.panel->Hide();
    }
}

TEST(HudLayout, WithoutRivalsTheSingleBarIsThePlayers) {
    Engine engine;
    engine.BeginBuild();
    Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
    RectTransform& root = UIFactory::CreateRect(canvas.GetTransform(), "Hud", {0.5f, 0.5f}, {0, 0}, {0, 0});
    root.SetStretched();
    RaceHud race = BuildRaceHud(root, false);
    engine.EndBuild();
    // The reverse of the full HUD, where the default bar is switched off and the player holds the
    // first of four. Only pointers and flags are read here, so no frame has to run.
    EXPECT_EQ(race.player->Current(), race.defaultBar);
    EXPECT_FALSE(race.group->IsActiveSelf());
}
