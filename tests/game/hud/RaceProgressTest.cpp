/*
 * Checks the race display: which bar carries the leader's mark, which colour each bar gets, how
 * rival and player progress reach the right bar, and how a bar slides to a new value. RaceScene
 * builds a group of bars with the player's at index 0 and the group components on their parent.
 * Tests set values through the bar controllers, run frames up to a leader check, and read the
 * outcome with Marked. The tests for the player's bar and the level text build their own canvas
 * instead.
 */
#include <gtest/gtest.h>

#include "game/hud/BotProgressGroupValueSetter.h"
#include "game/hud/LevelProgressController.h"
#include "game/hud/LevelText.h"
#include "game/hud/MainPlayerProgressHandler.h"
#include "game/hud/ProgressColorChanger.h"
#include "game/hud/ProgressFirstPlaceChanger.h"
#include "game/hud/ProgressGroupColorChanger.h"
#include "game/hud/ProgressGroupFirstPlaceHandler.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

using namespace platform;

namespace {

// Plain pointers into one bar's objects. The engine's scene owns them, so they are valid only
// while the RaceScene lives. The objects first and other are the two indicators, of which one is
// shown at a time.
struct Bar {
    LevelProgressController* controller;
    GameObject* first;
    GameObject* other;
    Image* fill;
};

// A race group of `count` bars (the player's first) on a canvas.
struct RaceScene {
    explicit RaceScene(int count, std::vector<Color> colors = {}) {
        // The group components are added after the bars and before EndBuild, so the complete set
        // of bars and the colours are in place when the build ends.
        engine.BeginBuild();
        Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
        RectTransform& group = UIFactory::CreateRect(canvas.GetTransform(), "Race", {0.5f, 1}, {0, -200}, {800, 400});
        for (int i = 0; i < count; ++i) {
            Slider& slider = UIFactory::CreateBar(group.GetTransform(), "Bar" + std::to_string(i), {0.5f, 1},
                                                  {0, -60.0f * i}, {800, 40}, Color::Gray(), Color::White());
            GameObject& object = slider.GetGameObject();
            auto& controller = object.AddComponent<LevelProgressController>();
            controller.SetSlider(&slider);
            GameObject& first = UIFactory::CreateRect(object.GetTransform(), "First", {1, 0.5f}, {0, 0}, {40, 40}).GetGameObject();
            GameObject& other = UIFactory::CreateRect(object.GetTransform(), "Other", {1, 0.5f}, {0, 0}, {40, 40}).GetGameObject();
            object.AddComponent<ProgressFirstPlaceChanger>().SetIndicators(&first, &other);
            Image& fill = *slider.fillRect->GetGameObject().GetComponent<Image>();
            Image& tip = UIFactory::CreatePanel(object.GetTransform(), "Tip", {1, 0.5f}, {0, 0}, {20, 20}, Color::White());
            // The one tip image fills two of the three image slots.
            object.AddComponent<ProgressColorChanger>().SetImages(&fill, &tip, &tip);
            bars.push_back({&controller, &first, &other, &fill});
        }
        leader = &group.GetGameObject().AddComponent<ProgressGroupFirstPlaceHandler>();
        group.GetGameObject().AddComponent<ProgressGroupColorChanger>().SetColors(std::move(colors));
        bots = &group.GetGameObject().AddComponent<BotProgressGroupValueSetter>();
        engine.EndBuild();
    }
    // Runs to the end of the next frame whose count is a multiple of five: one leader check.
    void NextCheck() {
        // At least one frame runs even when the current count is already a multiple of five, so a
        // call right after a check goes on to the following one.
        do engine.RunFrame();
        while (Time::FrameCount() % 5 != 0);
    }
    // Gives the index of the bar with the leader's mark, or -1 without one. On the way it checks
    // that each bar shows exactly one of its two indicators and that no second bar is marked.
    int Marked() const {
        int marked = -1;
        for (int i = 0; i < static_cast<int>(bars.size()); ++i) {
            EXPECT_NE(bars[i].first->IsActiveSelf(), bars[i].other->IsActiveSelf()) << "bar " << i;
            if (bars[i].first->IsActiveSelf()) {
                EXPECT_EQ(marked, -1) << "two leaders";
                marked = i;
            }
        }
        return marked;
    }
    // The values are set at once, without a slide, so the next check sees them in full. Fewer
    // values than bars leave the remaining bars as they were; more would index past the end.
    void Set(std::vector<float> values) {
        for (std::size_t i = 0; i < values.size(); ++i) bars[i].controller->SetProgress(values[i], false);
    }

    Engine engine;
    std::vector<Bar> bars;
    ProgressGroupFirstPlaceHandler* leader = nullptr;
    BotProgressGroupValueSetter* bots = nullptr;
};

}  // namespace

// The steps of a case share one scene, so the leader found in one step is still there in the next.
// This is what lets the last case show a mark that stays at all zeros.
TEST(RaceProgress, TheLeaderMark) {
    struct Step {
        std::vector<float> values;
        int marked;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The threshold itself does not count: 0.05 gives no mark and 0.051 does. In a tie the order
    // of the bars decides, not who held the mark: with bars 0 and 1 both at 0.4, the mark moves
    // from bar 1 to bar 0. Bar 3 then takes it with 0.41.
    const Case cases[] = {
        {"nobody above the threshold: no mark", {{{0, 0, 0, 0}, -1}, {{0.05f, 0.01f, 0, 0}, -1}, {{0.051f, 0, 0, 0}, 0}}},
        {"a tie goes to the earlier bar, a later one needs to be strictly ahead",
         {{{0.2f, 0.3f, 0.3f, 0}, 1}, {{0.2f, 0.3f, 0.3f, 0.3f}, 1}, {{0.4f, 0.4f, 0.3f, 0}, 0}, {{0.4f, 0.4f, 0.3f, 0.41f}, 3}}},
        {"the last leader keeps the mark when all fall back", {{{0, 0, 0.5f, 0}, 2}, {{0, 0, 0, 0}, 2}, {{0.06f, 0, 0, 0}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceScene race(4);
        // No frame has run yet, so this also proves that the bars start with the other indicator
        // showing.
        EXPECT_EQ(race.Marked(), -1);
        for (const Step& step : c.steps) {
            race.Set(step.values);
            race.NextCheck();
            EXPECT_EQ(race.Marked(), step.marked);
            EXPECT_EQ(race.leader->CurrentFirstPlaceIndex(), step.marked);
        }
    }
}

TEST(RaceProgress, TheMarkMovesOnlyInCheckFrames) {
    RaceScene race(3);
    race.Set({0.3f, 0, 0});
    race.NextCheck();
    race.Set({0.3f, 0.6f, 0});
    // If the last check was in frame 5, this is frame 6, and the four frames below reach the next
    // check in frame 10.
    race.engine.RunFrame();  // one frame past a check: nothing yet
    EXPECT_EQ(race.Marked(), 0);
    race.engine.RunFrames(4);  // within five frames of overtaking
    EXPECT_EQ(race.Marked(), 1);
}

TEST(RaceProgress, EachBarTakesItsColourInOrderAndExtraBarsKeepTheirs) {
    // Two colours for three bars: the third keeps the white it was created with.
    RaceScene race(3, {Color::Green(), Color::Red()});
    EXPECT_EQ(race.bars[0].fill->color, Color::Green());
    EXPECT_EQ(race.bars[1].fill->color, Color::Red());
    EXPECT_EQ(race.bars[2].fill->color, Color::White());
}

TEST(RaceProgress, RivalsAreTheBarsAfterThePlayers) {
    RaceScene race(4);
    EXPECT_EQ(race.bots->BotCount(), 3);
    // Rival indices start after the player's bar, so rival 0 is bar 1. Four bars leave rivals 0 to
    // 2, and index 3 is refused with an exception.
    race.bots->SetProgress(0, 0.7f, false);
    EXPECT_FLOAT_EQ(race.bars[1].controller->GetProgress(), 0.7f);
    EXPECT_FLOAT_EQ(race.bars[0].controller->GetProgress(), 0.0f);
    EXPECT_THROW(race.bots->SetProgress(3, 0.5f, false), std::out_of_range);
    race.bots->Reset();
    EXPECT_FLOAT_EQ(race.bars[1].controller->GetProgress(), 0.0f);
}

TEST(RaceProgress, AnimatedSetsRestartFromTheShownValueAndAnImmediateSetStopsThem) {
    RaceScene race(1);
    LevelProgressController& bar = *race.bars[0].controller;
    bar.SetProgress(1.0f, true);
    race.engine.RunFrames(12);  // 0.2 s of a 0.5 s slide
    const float shown = bar.GetProgress();
    EXPECT_GT(shown, 0.1f);
    EXPECT_LT(shown, 0.9f);
    bar.SetProgress(0.0f, true);  // from the shown value, a full 0.5 s again
    // 27 frames are 0.45 s, so the new slide must still be under way; six more bring it to 0.55 s,
    // past its end. A slide that kept the old one's remaining time would have finished too early.
    race.engine.RunFrames(27);
    EXPECT_GT(bar.GetProgress(), 0.0f);
    race.engine.RunFrames(6);
    EXPECT_FLOAT_EQ(bar.GetProgress(), 0.0f);

    bar.SetProgress(0.9f, true);
    race.engine.RunFrames(6);
    // The slide towards 0.9 is only 0.1 s old here. If it were not stopped, it would overwrite
    // 0.25 during the next second.
    bar.SetProgress(0.25f, false);  // the player's own progress: a newer value than the slide's target
    race.engine.RunFrames(60);
    EXPECT_FLOAT_EQ(bar.GetProgress(), 0.25f);
    bar.SetProgress(0.5f, true);  // the kept slide still serves
    // One frame more than the half second, enough for the slide to land exactly on its target.
    race.engine.RunFrames(31);
    EXPECT_FLOAT_EQ(bar.GetProgress(), 0.5f);
    bar.Reset();
    EXPECT_FLOAT_EQ(bar.GetProgress(), 0.0f);
}

// The handler is given two bars and must send progress to the first when that bar's own active
// flag is set, else to the second. Both settings are run, and the bar that was not chosen has to
// stay at 0.
TEST(RaceProgress, ThePlayersBarIsTheDefaultOneWhenItIsSwitchedOn) {
    for (bool defaultOn : {true, false}) {
        Engine engine;
        engine.BeginBuild();
        Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
        Slider& single = UIFactory::CreateBar(canvas.GetTransform(), "Single", {0.5f, 1}, {0, -100}, {800, 40},
                                              Color::Gray(), Color::White());
        RectTransform& hidden = UIFactory::CreateRect(canvas.GetTransform(), "Off", {0.5f, 0.5f}, {0, 0}, {10, 10});
        hidden.GetGameObject().SetActive(false);  // a parent's flag does not count
        // The single bar sits under an inactive parent in both runs, so it is never active in the
        // hierarchy. Choosing by that state would pick the race bar even when defaultOn is true.
        single.GetTransform().SetParent(&hidden.GetTransform(), false);
        single.GetGameObject().SetActive(defaultOn);
        Slider& race = UIFactory::CreateBar(canvas.GetTransform(), "Race", {0.5f, 1}, {0, -200}, {800, 40},
                                            Color::Gray(), Color::White());
        auto& a = single.GetGameObject().AddComponent<LevelProgressController>();
        a.SetSlider(&single);
        auto& b = race.GetGameObject().AddComponent<LevelProgressController>();
        b.SetSlider(&race);
        auto& handler = canvas.GetGameObject().AddComponent<MainPlayerProgressHandler>();
        handler.SetBars(&a, &b);
        engine.EndBuild();
        handler.SetProgress(0.4f, false);
        EXPECT_FLOAT_EQ((defaultOn ? single : race).GetValue(), 0.4f);
        EXPECT_FLOAT_EQ((defaultOn ? race : single).GetValue(), 0.0f);
    }
}

TEST(RaceProgress, LevelTextShowsTheNumber) {
    Engine engine;
    Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
    Text& text = UIFactory::CreateText(canvas.GetTransform(), "Level", "", {0.5f, 1}, {0, -80}, {300, 80}, 60);
    auto& level = text.GetGameObject().AddComponent<LevelText>();
    level.SetTextField(&text);
    // The number is shown as given, with no shift from a zero-based index: 3 becomes "Lv. 3" and
    // not "Lv. 4".
    level.SetLevelIndex(3);
    EXPECT_EQ(text.GetText(), "Lv. 3");
}
