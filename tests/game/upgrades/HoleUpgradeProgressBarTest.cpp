#include "game/upgrades/HoleUpgradeProgressBar.h"
#include "game/upgrades/HoleUpgradeProgressBarProbe.h"

#include <gtest/gtest.h>

#include "framework/ui/AbstractProgressBar.h"
#include "game/upgrades/HoleUpgrades.h"
#include "game/upgrades/TextFlyer.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"

using platform::Engine;
using platform::EngineConfig;
using T = HoleUpgradeType;


namespace {

// The widget's side: every value it was asked to show.
class RecordingBar : public KeldoGames::AbstractProgressBar {
public:
    // Both setters write to one list, so a test sees the values and their order but not which
    // setter brought them.
    void SetValue(float value) override { values.push_back(value); }
    void SetValueImmediately(float value) override { values.push_back(value); }
    // back() on an empty vector is undefined, so a widget that was never given a value reads as 0.
    float GetValue() const override { return values.empty() ? 0.0f : values.back(); }
    platform::TweenHandle Show() override { return {}; }
    platform::TweenHandle Hide(bool) override { return {}; }
    void Reset() override { values.push_back(0.0f); }
    std::vector<float> values;
};

platform::Prefab FlyerTemplate() {
    return {"TextFlyer", [](platform::GameObject& root) {
                auto& text = root.AddComponent<platform::TextMesh>();
                // The text rises 2 units within a life of 0.5 s.
                root.AddComponent<TextFlyer>().Configure({&text, 2.0f, 0.5f});
            }};
}

struct BarScene {
    explicit BarScene(std::vector<float> values = {1, 2, 3, 4, 5, 6, 7}) {
        engine.BeginBuild();
        HoleUpgradesData data;
        for (T type : AllHoleUpgradeTypes) data.Values(type) = values;
        data._ballCounts[0] = 0;
        data._serializationSettings = KeldoGames::Serialization::SerializationSettings("BarTest", false);
        engine.ActiveScene().CreateGameObject("HoleUpgrades").AddComponent<HoleUpgrades>().SetData(data);
        hole = &engine.ActiveScene().CreateGameObject("Hole");
        hole->GetTransform().SetPosition({3, 0, 4});
        widget = &engine.ActiveScene().CreateGameObject("Widget").AddComponent<RecordingBar>();
        particle = &engine.ActiveScene().CreateGameObject("Collected").AddComponent<platform::ParticleSystem>();
        title = &engine.ActiveScene().CreateGameObject("Title").AddComponent<platform::Text>();
        title->SetText("UPGRADE");
        bar = &engine.ActiveScene().CreateGameObject("UpgradeBar").AddComponent<HoleUpgradeProgressBar>();
        bar->Configure({hole, widget, FlyerTemplate(), particle, {10, 5}, title});
        engine.EndBuild();
        bar->FillEvent.Subscribe([this] { ++fills; });
    }
    std::vector<TextFlyer*> Flyers() const { return hole->GetComponentsInChildren<TextFlyer>(); }
    void Swallow(int points, glm::vec3 at = {}) { HoleUpgradeProgressBarProbe::Swallow(*bar, points, at); }

    Engine engine;
    platform::GameObject* hole = nullptr;
    RecordingBar* widget = nullptr;
    platform::ParticleSystem* particle = nullptr;
    platform::Text* title = nullptr;
    HoleUpgradeProgressBar* bar = nullptr;
    int fills = 0;
};

}  // namespace

// Need = 10 + 5 x upgrades done; points beyond it are dropped at the reset.
TEST(HoleUpgradeProgressBar, EachUpgradeLengthensTheFillAndOverflowIsDropped) {
    BarScene scene;
    for (T t : {T::Speed, T::Size, T::RocketRadius}) HoleUpgrades::Instance()->Upgrade(t);
    scene.Swallow(10);
    scene.Swallow(10);
    EXPECT_EQ(scene.fills, 0);
    scene.Swallow(5);
    // Three upgrades make the need 10 + 5 x 3 = 25, so the fills are 10/25, 20/25 and 25/25.
    // Comparing the whole list also shows that setup wrote nothing to the widget.
    EXPECT_EQ(scene.widget->values, (std::vector<float>{0.4f, 0.8f, 1.0f}));
    EXPECT_EQ(scene.fills, 1);
    scene.Swallow(1);  // still full while the panel is open: raised again
    EXPECT_EQ(scene.fills, 2);

    scene.bar->ResetProgress();
    // No upgrade was made, so the need is still 25, and 30/25 is shown as 1.0, not 1.2.
    scene.Swallow(30);
    EXPECT_EQ(scene.widget->values.back(), 1.0f);
    EXPECT_EQ(scene.fills, 3);
    scene.bar->ResetProgress();
    EXPECT_EQ(scene.widget->values.back(), 0.0f);
    scene.Swallow(5);
    EXPECT_FLOAT_EQ(scene.widget->values.back(), 0.2f);  // from 0, not from the 5 left over
}

// Nothing left to pick: the bar stands full under "Max Upgraded" and never
// fills again; the texts and the effect go on.
TEST(HoleUpgradeProgressBar, WithEveryUpgradeDoneTheBarReadsMaxUpgradedButTextsAndEffectGoOn) {
    BarScene scene({1});
    scene.Swallow(50);
    EXPECT_EQ(scene.widget->values, std::vector<float>{1.0f});
    EXPECT_TRUE(scene.bar->IsMaxed());
    EXPECT_EQ(scene.title->GetText(), HoleUpgradeProgressBar::MaxedText);
    EXPECT_EQ(scene.bar->PointsCount(), 0);
    EXPECT_EQ(scene.fills, 0);
    EXPECT_GT(scene.particle->ParticleCount(), 0u);
    ASSERT_EQ(scene.Flyers().size(), 1u);
    scene.bar->ResetProgress();  // a close or a level load leaves it full
    EXPECT_EQ(scene.widget->values.back(), 1.0f);
}

// The pick that takes the last upgrade to its top turns the bar at once, not at the next swallow.
TEST(HoleUpgradeProgressBar, TheLastUpgradeTurnsTheBarToMaxUpgraded) {
    BarScene scene({1, 2});
    scene.bar->ResetProgress();
    EXPECT_EQ(scene.title->GetText(), "UPGRADE");
    for (T t : AllHoleUpgradeTypes) {
        EXPECT_FALSE(scene.bar->IsMaxed()) << HoleUpgradeTypeName(t);
        HoleUpgrades::Instance()->Upgrade(t);
    }
    EXPECT_TRUE(scene.bar->IsMaxed());
    EXPECT_EQ(scene.title->GetText(), HoleUpgradeProgressBar::MaxedText);
    EXPECT_EQ(scene.widget->values.back(), 1.0f);
}

// The "+N" starts at the target, rides with the hole, rises while it fades to
// 70 %, and is gone at the end; at most six at once.
TEST(HoleUpgradeProgressBar, FlyersRiseWithTheHoleAndAreCappedAtSix) {
    BarScene scene;
    scene.Swallow(3, {1, 2, 3});
    scene.engine.RunFrame();
    auto flyers = scene.Flyers();
    ASSERT_EQ(flyers.size(), 1u);
    platform::TextMesh& text = *flyers[0]->GetComponent<platform::TextMesh>();
    EXPECT_EQ(text.GetText(), "+3");
    scene.hole->GetTransform().SetPosition({4, 0, 4});
    // The hole moved from x 3 to 4, which carries the text from 1 to 2.
    EXPECT_NEAR(flyers[0]->GetTransform().GetPosition().x, 2.0f, 1e-4f);

    // One text is already up, so only five of these seven find a place. The first must be among
    // the six, since it is read again below.
    for (int i = 0; i < 7; ++i) scene.Swallow(1);
    scene.engine.RunFrame();
    EXPECT_EQ(scene.Flyers().size(), 6u);
    EXPECT_EQ(TextFlyer::LiveCount(), 6);

    scene.engine.RunFrames(27);  // 0.45 s of 0.5
    // Start height 2 plus at least 1.5 of the rise.
    EXPECT_GT(flyers[0]->GetTransform().GetPosition().y, 1.5f + 2.0f);
    EXPECT_LT(text.color.a, 0.8f);
    EXPECT_GT(text.color.a, 0.7f);
    scene.engine.RunFrames(6);
    EXPECT_TRUE(scene.Flyers().empty());
    EXPECT_EQ(TextFlyer::LiveCount(), 0);
    scene.Swallow(1);
    EXPECT_EQ(scene.Flyers().size(), 1u);
}

// Flyers that go with their hole (a level torn down mid-rise) free their places.
TEST(HoleUpgradeProgressBar, FlyersDestroyedWithTheHoleLeaveTheCap) {
    BarScene scene;
    for (int i = 0; i < 6; ++i) scene.Swallow(1);
    EXPECT_EQ(TextFlyer::LiveCount(), 6);
    // Flyers() goes through the hole, so from here on only the static count may be asked.
    platform::Destroy(*scene.hole);
    scene.engine.RunFrame();
    EXPECT_EQ(TextFlyer::LiveCount(), 0);
    scene.Swallow(2);
    scene.engine.RunFrame();
    EXPECT_EQ(TextFlyer::LiveCount(), 1);
}
