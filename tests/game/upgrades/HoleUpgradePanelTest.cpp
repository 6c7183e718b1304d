/*
 * Drives the upgrade panel through whole scenes: a table of upgrade values, a button template and
 * a list of offers go in, and the tests read back which buttons appear, what they say and what a
 * click does. PanelScene builds the engine, the panel, the progress bar and the steering, and
 * counts closes, so one scene covers the path from a full bar through a pick to the later upgrade.
 * Show draws buttons, Hide closes, and a draw is only made anew once the panel has been closed.
 * Steering is judged from the engine's count of Update ticks. The upgrades and the bar are reached
 * through Instance(), so they belong to the scene alive at the time.
 */
#include "game/upgrades/HoleUpgradePanel.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTimer.h"
#include "game/flow/UIController.h"
#include "game/hole/HoleControl.h"
#include "game/upgrades/HoleUpgradeProgressBarProbe.h"
#include "game/upgrades/HoleUpgradeButton.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

using platform::Engine;
using platform::EngineConfig;
using T = HoleUpgradeType;

namespace {

HoleUpgradesData Table() {
    HoleUpgradesData data;
    // Six values give five upgrades, because the first value is the one held before any upgrade.
    // The loop has to come first: the ball counts and speeds set below replace its values with
    // shorter tables.
    for (T type : AllHoleUpgradeTypes) data.Values(type) = {1, 2, 3, 4, 5, 6};
    data._ballCounts = {0, 1, 3};
    data._speeds = {10, 12};  // one upgrade to the last level
    data._serializationSettings = KeldoGames::Serialization::SerializationSettings("PanelTest", false);
    return data;
}

// A button template in the shape the game's own has: the pieces as children.
platform::Prefab ButtonTemplate() {
    return {"UpgradeButton", [](platform::GameObject& root) {
                auto& rect = root.AddComponent<platform::RectTransform>();
                rect.sizeDelta = {800, 300};
                auto& t = root.GetTransform();
                HoleUpgradeButton::Parts parts;
                parts.button = &platform::UIFactory::CreateButton(t, "Click", "", {0.5f, 0.5f}, {0, 0}, {800, 300},
                                                                  platform::Color::White());
                parts.nameField = &platform::UIFactory::CreateText(t, "Name", "", {0.5f, 0.5f}, {0, 0}, {400, 60}, 40);
                parts.icon = &platform::UIFactory::CreateIcon(t, "Icon", platform::IconKind::Star, {0, 0.5f}, {0, 0},
                                                              {100, 100});
                parts.levelField = &platform::UIFactory::CreateText(t, "Level", "", {0.5f, 0.5f}, {0, 0}, {400, 60}, 40);
                parts.detailsField =
                    &platform::UIFactory::CreateText(t, "Details", "", {0.5f, 0.5f}, {0, 0}, {400, 60}, 40);
                parts.blockedBG = &platform::UIFactory::CreatePanel(t, "Blocked", {0.5f, 0.5f}, {0, 0}, {800, 300},
                                                                    platform::Color::Gray());
                parts.blockedBG->GetGameObject().SetActive(false);
                // The badge icon has to stay the last image made here: ButtonTexts finds it as the
                // last Image among the button's children. The other pieces are found by their
                // object names, so renaming "Level", "Details", "Name" or "Blocked" breaks the
                // lookups in the tests.
                auto& holder = platform::UIFactory::CreateRect(t, "Badge", {1, 1}, {0, 0}, {60, 60});
                parts.typeIcon = &platform::UIFactory::CreateIcon(holder.GetTransform(), "BadgeIcon",
                                                                  platform::IconKind::Star, {0.5f, 0.5f}, {0, 0}, {60, 60});
                root.AddComponent<HoleUpgradeButton>().SetParts(parts);
            }};
}

// minDone is how many upgrades must be done in all before the offer qualifies; 0 sets no such
// wait, though a strength upgrade still needs its unlock. Without a name the button carries the
// type's own name.
HoleUpgradeButtonSettings Offer(T type, int minDone = 0, std::string name = "") {
    return {type, name.empty() ? std::string(HoleUpgradeTypeName(type)) : name, "Star", "", minDone};
}

std::vector<HoleUpgradeButtonSettings> EveryOffer() {
    std::vector<HoleUpgradeButtonSettings> offers;
    for (T type : AllHoleUpgradeTypes) offers.push_back(Offer(type));
    return offers;
}

// The table and the panel on a canvas, 60 frames a second.
struct PanelScene {
    // The seed is fixed so that a run can be repeated. Everything is created and configured
    // between BeginBuild and EndBuild, with the container and background switched off, so a test
    // that finds them active knows that Show did it.
    explicit PanelScene(std::vector<HoleUpgradeButtonSettings> offers, bool withLevels = false, std::uint64_t seed = 7)
        : engine(EngineConfig{.seed = seed}) {
        engine.BeginBuild();
        // The level objects are made only on request. Without them detector stays null, so a test
        // that fires a win or a loss must pass withLevels as true.
        if (withLevels) {
            platform::GameObject& flow = engine.ActiveScene().CreateGameObject("Levels");
            flow.AddComponent<LevelTimer>();
            detector = &flow.AddComponent<LevelCompleteDetector>();
            flow.AddComponent<LevelManager>();
        }
        engine.ActiveScene().CreateGameObject("HoleUpgrades").AddComponent<HoleUpgrades>().SetData(Table());
        platform::Canvas& canvas = platform::UIFactory::CreateCanvas(engine.ActiveScene());
        bg = &platform::UIFactory::CreatePanel(canvas.GetTransform(), "Bg", {0.5f, 0.5f}, {0, 0}, {1080, 1920},
                                               platform::Color::Black())
                  .GetGameObject();
        container = &platform::UIFactory::CreateRect(canvas.GetTransform(), "Container", {0.5f, 0.5f}, {0, 0}, {900, 1200})
                         .GetGameObject();
        bg->SetActive(false);
        container->SetActive(false);
        panel = &canvas.GetGameObject().AddComponent<HoleUpgradePanel>();
        panel->Configure({ButtonTemplate(), std::move(offers), container, bg});
        platform::GameObject& flow = engine.ActiveScene().CreateGameObject("Steering");
        flow.AddComponent<UIController>().SetPanels({.upgradePanel = panel});
        flow.AddComponent<HoleUpgradeProgressBar>().Configure({});
        flow.AddComponent<HoleControl>();
        engine.EndBuild();
        // The handler holds this scene's address, so a PanelScene must stay where it was built and
        // not be copied or moved.
        panel->CloseEvent.Subscribe([this] { ++closes; });
    }
    HoleUpgrades& Upgrades() { return *HoleUpgrades::Instance(); }
    // Types in the panel's own order. References whose button has been destroyed are skipped, so
    // the size is the number of living buttons, open panel or not.
    std::vector<T> Offered() const {
        std::vector<T> types;
        for (const auto& b : panel->Buttons())
            if (b) types.push_back(b->Type());
        return types;
    }
    // Throws when the type was not drawn, so callers configure no more offers than there are
    // buttons, or check the draw first.
    HoleUpgradeButton& ButtonOf(T type) {
        for (const auto& b : panel->Buttons())
            if (b && b->Type() == type) return *b;
        throw std::runtime_error("no button of that type");
    }
    // The flag true includes inactive objects: texts are also read after a pick, when the panel
    // and its buttons are already hidden.
    platform::Text& Field(HoleUpgradeButton& b, const char* name) {
        for (auto* text : b.GetGameObject().GetComponentsInChildren<platform::Text>(true))
            if (text->GetGameObject().GetName() == name) return *text;
        throw std::runtime_error("no field");
    }
    // Raises the button's event directly, with no pointer or screen position involved. Unlike
    // Field it does not ask for inactive objects, so use it while the panel is open.
    void Click(HoleUpgradeButton& b) { b.GetGameObject().GetComponentInChildren<platform::Button>()->onClick.Raise(); }
    // Adding 0.5 rounds to the nearest frame, so a float product just under a whole number does
    // not lose one: 0.15 s gives 9 frames, 0.3 s gives 18.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    Engine engine;
    platform::GameObject* bg = nullptr;
    platform::GameObject* container = nullptr;
    HoleUpgradePanel* panel = nullptr;
    LevelCompleteDetector* detector = nullptr;
    int closes = 0;
};

// The types that need another upgrade first: ball size and speed need a ball count upgrade, rocket
// and lightning radius need the matching frequency upgrade.
bool IsLockedStrength(T t) {
    return t == T::BallSize || t == T::BallSpeed || t == T::RocketRadius || t == T::LightningRadius;
}

}  // namespace

// Many draws per case: every showing obeys the rules, and what may appear does.
TEST(HoleUpgradePanel, DrawRules) {
    struct Case {
        const char* name;
        std::vector<HoleUpgradeButtonSettings> offers;
        std::vector<T> upgradesDone;
        std::set<T> mayAppear;  // every one of these shows up over the draws, nothing else does
        // The exact number each draw must show. Three is the most, even when six or eight types
        // qualify; with fewer candidates the panel shows fewer rather than filling up with
        // repeats.
        int buttons;
    };
    std::vector<HoleUpgradeButtonSettings> withGate = EveryOffer();
    withGate.push_back(Offer(T::Size, 5, "Big Hole"));
    // In the case with two groups, five offers shrink to two buttons: ball size and rocket radius
    // are still locked, and the two speed offers may not stand together, which leaves speed and
    // ball count. In the last case speed waits for three upgrades and none is done, so size stands
    // alone.
    const std::vector<Case> cases = {
        {"fresh: no strength upgrade before its unlock",
         EveryOffer(),
         {},
         {T::Speed, T::Size, T::MagnetDistance, T::BallCount, T::RocketFrequency, T::LightningFrequency},
         3},
        {"balls unlocked: ball strength may come, one ball offer at most",
         EveryOffer(),
         {T::BallCount},
         {T::Speed, T::Size, T::MagnetDistance, T::BallCount, T::BallSize, T::BallSpeed, T::RocketFrequency,
          T::LightningFrequency},
         3},
        {"rockets and lightnings unlocked",
         EveryOffer(),
         {T::RocketFrequency, T::LightningFrequency},
         {T::Speed, T::Size, T::MagnetDistance, T::BallCount, T::RocketFrequency, T::RocketRadius,
          T::LightningFrequency, T::LightningRadius},
         3},
        {"two qualifying groups give two buttons",
         {Offer(T::Speed), Offer(T::Speed), Offer(T::BallCount), Offer(T::BallSize), Offer(T::RocketRadius)},
         {},
         {T::Speed, T::BallCount},
         2},
        {"one qualifying offer", {Offer(T::Size), Offer(T::Speed, 3)}, {}, {T::Size}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so upgrades done in one do not unlock anything in the next.
        PanelScene scene(c.offers);
        for (T t : c.upgradesDone) scene.Upgrades().Upgrade(t);
        std::set<T> seen;
        // Enough draws for each allowed type to turn up at least once, which the comparison after
        // the loop demands.
        for (int draw = 0; draw < 60; ++draw) {
            ASSERT_TRUE(scene.panel->Show());
            std::vector<T> offered = scene.Offered();
            ASSERT_EQ(static_cast<int>(offered.size()), c.buttons);
            for (std::size_t i = 0; i < offered.size(); ++i) {
                EXPECT_TRUE(c.mayAppear.count(offered[i])) << HoleUpgradeTypeName(offered[i]);
                if (c.upgradesDone.empty()) {
                    EXPECT_FALSE(IsLockedStrength(offered[i]));
                }
                seen.insert(offered[i]);
                for (std::size_t j = 0; j < i; ++j) {
                    // The group is optional. Both must be present before their keys are compared,
                    // so two types without a group may appear side by side, while the check for
                    // equal types still applies to them.
                    auto gi = GetEnumValuesGroup(offered[i]), gj = GetEnumValuesGroup(offered[j]);
                    EXPECT_NE(offered[i], offered[j]);
                    EXPECT_FALSE(gi && gj && gi->Key == gj->Key)
                        << HoleUpgradeTypeName(offered[i]) << " with " << HoleUpgradeTypeName(offered[j]);
                }
            }
            // Needed for a new draw: Show on an open panel keeps its buttons, and the loop would
            // check the same three again and again.
            scene.panel->Hide();
            scene.engine.RunFrame();
        }
        // The check inside the loop catches a type that should not appear; this one also catches
        // an allowed type that never did.
        EXPECT_EQ(seen, c.mayAppear);
        EXPECT_EQ(scene.closes, 60);
    }
}

TEST(HoleUpgradePanel, AnOfferWaitsForItsCountOfUpgradesDone) {
    PanelScene scene({Offer(T::MagnetDistance, 5), Offer(T::Size), Offer(T::Speed)});
    // Rocket radius is not on offer here and still counts, since the wait looks at all upgrades
    // done, not at the magnet's own level. Its six values leave room for exactly the five upgrades
    // this test makes.
    for (int i = 0; i < 4; ++i) scene.Upgrades().Upgrade(T::RocketRadius);
    for (int draw = 0; draw < 30; ++draw) {
        scene.panel->Show();
        for (T t : scene.Offered()) EXPECT_NE(t, T::MagnetDistance) << "done " << scene.Upgrades().DoneCount();
        scene.panel->Hide();
    }
    scene.Upgrades().Upgrade(T::RocketRadius);  // the fifth
    scene.panel->Show();
    // The limit is inclusive: five done meets a minimum of five. All three offers now qualify, so
    // all three must be drawn and one showing is enough.
    EXPECT_EQ(scene.Offered().size(), 3u);
}

TEST(HoleUpgradePanel, WithNothingQualifyingItStaysClosed) {
    // Two ways to have nothing to show: offers that are all still locked, and no offers at all.
    for (auto offers : {std::vector<HoleUpgradeButtonSettings>{Offer(T::BallSize), Offer(T::RocketRadius)},
                        std::vector<HoleUpgradeButtonSettings>{}}) {
        PanelScene scene(offers);
        EXPECT_FALSE(scene.panel->Show());
        EXPECT_FALSE(scene.panel->IsShown());
        EXPECT_FALSE(scene.container->IsActiveSelf());
        EXPECT_FALSE(scene.bg->IsActiveSelf());
        // Hiding a panel that never opened raises no close event, so listeners do not see a close
        // without an opening.
        scene.panel->Hide();
        EXPECT_EQ(scene.closes, 0);
    }
}

TEST(HoleUpgradePanel, ShowingTwiceKeepsTheButtonsAndAHideThenShowReplacesThem) {
    PanelScene scene(EveryOffer());
    ASSERT_TRUE(scene.panel->Show());
    EXPECT_TRUE(scene.container->IsActiveSelf());
    EXPECT_TRUE(scene.bg->IsActiveSelf());
    // A copy of the references, kept to compare with later showings. Equal references mean the
    // very same buttons, not just a draw that happened to give the same types.
    auto first = scene.panel->Buttons();
    EXPECT_TRUE(scene.panel->Show());
    EXPECT_EQ(scene.panel->Buttons(), first);
    scene.panel->Hide();
    EXPECT_FALSE(scene.container->IsActiveSelf());
    EXPECT_EQ(scene.closes, 1);
    scene.panel->Hide();
    EXPECT_EQ(scene.closes, 1);
    scene.engine.RunFrame();
    EXPECT_TRUE(first[0]);  // hidden buttons stay until the next showing
    scene.panel->Show();
    // Replaced buttons are destroyed, and their references are expected to be empty once this
    // frame has run.
    scene.engine.RunFrame();
    for (auto& b : first) EXPECT_FALSE(b);
    EXPECT_EQ(scene.panel->Buttons().size(), 3u);
}

TEST(HoleUpgradePanel, ButtonTexts) {
    // Three offers that may stand together for three buttons, so each is certain to be drawn and
    // ButtonOf finds it.
    PanelScene scene({Offer(T::Speed, 0, "Hole Speed"), Offer(T::BallCount, 0, "Balls"), Offer(T::Size, 0, "Size")});
    scene.panel->Show();
    HoleUpgradeButton& speed = scene.ButtonOf(T::Speed);
    EXPECT_EQ(scene.Field(speed, "Name").GetText(), "Hole Speed");
    // Levels count from 0 in the data and from 1 on the button: no upgrade done reads "Lvl 1".
    EXPECT_EQ(scene.Field(speed, "Level").GetText(), "Lvl 1");
    // The gain is taken relative to the next value, not the present one: from 10 to 12 is 2 / 12 =
    // 16.7, shown as 17. Relative to 10 it would read 20.
    EXPECT_EQ(scene.Field(speed, "Details").GetText(), "+17% Hole Speed");
    // Counts show the plain difference to the next value, here 1 - 0.
    EXPECT_EQ(scene.Field(scene.ButtonOf(T::BallCount), "Details").GetText(), "+1 Ball Count");
    // An empty badge hides its holder.
    auto* badge = speed.GetGameObject().GetComponentsInChildren<platform::Image>(true).back();
    EXPECT_FALSE(badge->GetTransform().GetParent()->GetGameObject().IsActiveSelf());
}

// The pick that maxes an upgrade leaves its (hidden) button at the last level,
// "Max Upgraded" and covered; a second click does nothing, and the upgrade
// is never offered again.
TEST(HoleUpgradePanel, AMaxedUpgradeReadsMaxUpgradedIgnoresClicksAndIsNoLongerOffered) {
    PanelScene scene({Offer(T::Speed), Offer(T::Size), Offer(T::MagnetDistance)});
    scene.panel->Show();
    HoleUpgradeButton& speed = scene.ButtonOf(T::Speed);
    scene.Click(speed);
    // Longer than the delay between a pick and its upgrade, so the button has its final texts by
    // now.
    scene.Seconds(0.3f);
    ASSERT_TRUE(scene.Upgrades().IsMax(T::Speed));
    EXPECT_EQ(scene.Field(speed, "Level").GetText(), "Lvl 2");
    EXPECT_EQ(scene.Field(speed, "Details").GetText(), "Max Upgraded");
    platform::Image* cover = nullptr;
    for (auto* image : speed.GetGameObject().GetComponentsInChildren<platform::Image>(true))
        if (image->GetGameObject().GetName() == "Blocked") cover = image;
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->GetGameObject().IsActiveSelf());
    // Only the maxed button is covered; its neighbour, with levels left, stays open.
    for (auto* image : scene.ButtonOf(T::Size).GetGameObject().GetComponentsInChildren<platform::Image>(true))
        if (image->GetGameObject().GetName() == "Blocked") {
            EXPECT_FALSE(image->GetGameObject().IsActiveSelf());
        }
    speed.OnClick();  // hidden with its panel: straight to the handler
    // Again longer than the delay, so a second upgrade or close would have happened by now if the
    // click had counted.
    scene.Seconds(0.5f);
    EXPECT_EQ(scene.Upgrades().DoneCount(), 1);
    EXPECT_EQ(scene.closes, 1);
    for (int draw = 0; draw < 30; ++draw) {
        ASSERT_TRUE(scene.panel->Show());
        EXPECT_EQ(scene.Offered().size(), 2u);
        for (T t : scene.Offered()) EXPECT_NE(t, T::Speed);
        scene.panel->Hide();
    }
}

// Three offers whose upgrades are all at their last level used to make a panel
// that nothing could close but a lost level. Now a full bar leads nowhere: it
// reads "Max Upgraded", the panel stays shut and the hole keeps steering.
TEST(HoleUpgradePanel, OnlyMaxedOffersLeftNeverOpenThePanelNorStopTheHole) {
    PanelScene scene({Offer(T::Speed), Offer(T::Size), Offer(T::MagnetDistance)});
    scene.Upgrades().Upgrade(T::Speed);
    // Five upgrades take the six values of each table to the last one; speed needed a single one
    // for its two values.
    for (int i = 0; i < 5; ++i) scene.Upgrades().Upgrade(T::Size), scene.Upgrades().Upgrade(T::MagnetDistance);
    ASSERT_TRUE(scene.Upgrades().HasUpgrade());  // the balls and the rest are not offered here
    EXPECT_FALSE(scene.panel->HasOffer());
    scene.engine.RunFrame();
    // Taken after a frame has run, to compare with the count after the bar was fed. An equal count
    // means that no component stopped updating, the steering included.
    const std::size_t ticking = scene.engine.TickCount(platform::TickUpdate);
    int fills = 0;
    HoleUpgradeProgressBar::Instance()->FillEvent.Subscribe([&] { ++fills; });
    HoleUpgradeProgressBarProbe::Swallow(*HoleUpgradeProgressBar::Instance(), 1000);
    EXPECT_EQ(fills, 0);
    EXPECT_TRUE(HoleUpgradeProgressBar::Instance()->IsMaxed());
    EXPECT_FALSE(scene.panel->Show());
    EXPECT_FALSE(scene.panel->IsShown());
    scene.engine.RunFrame();
    EXPECT_EQ(scene.engine.TickCount(platform::TickUpdate), ticking);
}

// The panel closes at the click; the upgrade follows 0.2 s later in real time,
// even with the game's clock stopped.
TEST(HoleUpgradePanel, APickClosesAtOnceAndUpgradesAMomentLater) {
    PanelScene scene({Offer(T::BallCount), Offer(T::Size), Offer(T::Speed)});
    scene.panel->Show();
    HoleUpgradeButton& balls = scene.ButtonOf(T::BallCount);
    platform::Time::SetTimeScale(0.0f);
    scene.Click(balls);
    EXPECT_FALSE(scene.panel->IsShown());
    EXPECT_EQ(scene.closes, 1);
    EXPECT_EQ(scene.Upgrades().GetLevel(T::BallCount), 0);
    // 6 frames, 0.1 s, is short of the delay; the 9 that follow bring the total to 0.25 s, just
    // past it.
    scene.Seconds(0.1f);
    EXPECT_EQ(scene.Upgrades().GetLevel(T::BallCount), 0);
    scene.Seconds(0.15f);
    EXPECT_EQ(scene.Upgrades().GetLevel(T::BallCount), 1);
    EXPECT_EQ(scene.Field(balls, "Level").GetText(), "Lvl 2");
    // The text already looks ahead to the next step, from 1 ball to 3.
    EXPECT_EQ(scene.Field(balls, "Details").GetText(), "+2 Ball Count");
    // The time scale is set by a static call rather than on this scene, so it is put back by hand.
    // The checks above are EXPECTs, which carry on after a failure, so a failed one does not leave
    // the clock stopped.
    platform::Time::SetTimeScale(1.0f);
}

// A quick refill can replace the buttons before the delay is over: the pick
// lands once, before the new draw, which already sees it.
TEST(HoleUpgradePanel, APickStillWaitingLandsOnceWhenTheButtonsAreReplaced) {
    // Both offers belong to the balls' group, so one button at most appears. Ball size is locked
    // until a ball count upgrade is done, which makes the first draw certain.
    PanelScene scene({Offer(T::BallCount), Offer(T::BallSize)});
    int upgrades = 0;
    scene.Upgrades().UpgradeEvent.Subscribe([&](T, float) { ++upgrades; });
    scene.panel->Show();
    ASSERT_EQ(scene.Offered(), std::vector<T>{T::BallCount});
    scene.Click(scene.ButtonOf(T::BallCount));
    // One frame is far less than the 0.2 s delay, so the pick is still waiting when Show replaces
    // its button.
    scene.engine.RunFrame();
    ASSERT_TRUE(scene.panel->Show());
    EXPECT_EQ(scene.Upgrades().GetLevel(T::BallCount), 1);
    std::set<T> seen;
    // Each round outlasts the delay, so a pick landing a second time would raise the count of
    // upgrades. Ball count still has a level left, so both types remain possible and the draws
    // must bring ball size at least once.
    for (int i = 0; i < 20; ++i) {
        scene.Seconds(0.3f);
        seen.insert(scene.Offered().at(0));
        scene.panel->Hide();
        scene.panel->Show();
    }
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(scene.Upgrades().GetLevel(T::BallCount), 1);
    EXPECT_TRUE(seen.count(T::BallSize));  // unlocked by the pick
}

// Targets still falling in may win the level while the panel is open: the
// pick is set aside (hidden, no close, the hole stays stopped) and the next
// Show brings back the same offers. A loss closes the panel without a pick.
TEST(HoleUpgradePanel, AWinSetsThePickAsideAndALossClosesThePanel) {
    PanelScene scene(EveryOffer(), true);
    ASSERT_TRUE(scene.panel->Show());
    const auto offered = scene.panel->Buttons();
    scene.detector->TestCompleteEvent();
    EXPECT_FALSE(scene.panel->IsShown());
    EXPECT_FALSE(scene.container->IsActiveSelf());
    EXPECT_FALSE(scene.bg->IsActiveSelf());
    EXPECT_TRUE(scene.panel->HasPickSetAside());
    // No close event, because the steering waits for one before it moves again, and the pick is
    // still owed.
    EXPECT_EQ(scene.closes, 0);
    ASSERT_TRUE(scene.panel->Show());
    // The same references as before the win, so the offers were kept and not drawn anew.
    EXPECT_EQ(scene.panel->Buttons(), offered);
    EXPECT_TRUE(scene.container->IsActiveSelf());
    EXPECT_FALSE(scene.panel->HasPickSetAside());

    scene.detector->TestFailEvent();
    EXPECT_FALSE(scene.panel->IsShown());
    EXPECT_EQ(scene.closes, 1);
    scene.detector->TestCompleteEvent();  // closed already: nothing to set aside
    EXPECT_FALSE(scene.panel->HasPickSetAside());
    EXPECT_EQ(scene.closes, 1);

    // Giving up a pick set aside is a close like any other.
    ASSERT_TRUE(scene.panel->Show());
    scene.panel->SetAside();
    scene.panel->Hide();
    // A plain Hide on a closed panel raises nothing, but here a pick was still pending, so the
    // close is raised although the panel was not on screen.
    EXPECT_EQ(scene.closes, 2);
    EXPECT_FALSE(scene.panel->HasPickSetAside());
}

// A full bar stops the hole only when the panel really opens; with nothing to
// offer it keeps moving, since no close would ever come.
TEST(HoleUpgradePanel, AFullBarStopsTheSteeringOnlyWhenThePanelOpens) {
    for (bool anyOffer : {true, false}) {
        SCOPED_TRACE(anyOffer ? "an offer qualifies" : "nothing qualifies");
        PanelScene scene(anyOffer ? std::vector<HoleUpgradeButtonSettings>{Offer(T::Size)}
                                  : std::vector<HoleUpgradeButtonSettings>{Offer(T::BallSize)});
        // Run one frame before taking the count that the later ones are measured against.
        scene.engine.RunFrame();
        const std::size_t ticking = scene.engine.TickCount(platform::TickUpdate);
        HoleUpgradeProgressBarProbe::Swallow(*HoleUpgradeProgressBar::Instance(), 100);
        EXPECT_EQ(scene.panel->IsShown(), anyOffer);
        scene.engine.RunFrame();
        // Exactly one component, the steering, leaves the Update list while the panel is open.
        EXPECT_EQ(scene.engine.TickCount(platform::TickUpdate), anyOffer ? ticking - 1 : ticking);
        // Runs in both passes: it closes the open panel, which brings the steering back, and does
        // nothing to the one that never opened. The count must end where it began either way.
        scene.panel->Hide();
        scene.engine.RunFrame();
        EXPECT_EQ(scene.engine.TickCount(platform::TickUpdate), ticking);
    }
}
