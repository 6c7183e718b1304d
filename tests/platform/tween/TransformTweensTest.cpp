/*
 * Runs tweens inside a whole engine instead of stepping a manager by hand. The engine advances
 * them between Update and LateUpdate of each frame, and the transform shortcuts write straight to
 * the transform they are given. The tests also pin what ends a tween early: the destruction of its
 * object or linked component, or a kill that names the transform as its target. Frame counts below
 * assume 60 frames per second.
 */
#include <gtest/gtest.h>

#include "platform/tween/TweenSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace platform::test {
namespace {

// Records where its transform is in Update and in LateUpdate.
class PhaseProbe : public Component {
public:
    void Update() override { seenInUpdate.push_back(GetTransform().GetLocalPosition().z); }
    void LateUpdate() override { seenInLateUpdate.push_back(GetTransform().GetLocalPosition().z); }
    std::vector<float> seenInUpdate;
    std::vector<float> seenInLateUpdate;
};

TEST(TransformTweens, EngineAdvancesTweensAfterUpdateAndBeforeLateUpdate) {
    Engine engine;
    GameObject& go = engine.CreateGameObject("mover");
    auto& probe = go.AddComponent<PhaseProbe>();
    // At 1/60 s a frame, 0.25 s are 15 frames, and each one moves z by 1/15. The first Update
    // still sees 0, the first LateUpdate sees 1/15, and the second Update sees that same value.
    TweenLocalMove(go.GetTransform(), {0, 0, 1}, 0.25f).SetEase(Ease::Linear);
    engine.RunFrames(15);
    EXPECT_NEAR(go.GetTransform().GetLocalPosition().z, 1.0f, 1e-6f);
    ASSERT_EQ(probe.seenInUpdate.size(), 15u);
    EXPECT_FLOAT_EQ(probe.seenInUpdate[0], 0.0f);
    EXPECT_NEAR(probe.seenInLateUpdate[0], 1.0f / 15.0f, 1e-5f);
    EXPECT_NEAR(probe.seenInUpdate[1], probe.seenInLateUpdate[0], 1e-6f);
}

TEST(TransformTweens, ShortcutsReachTheirEndValues) {
    Engine engine;
    GameObject& parent = engine.CreateGameObject("parent");
    // The offset parent makes world and local positions differ, so a shortcut that mixed up the
    // two would show in x.
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& go = engine.CreateGameObject("child", &parent.GetTransform());
    Transform& t = go.GetTransform();
    TweenMoveY(t, 3.0f, 0.5f);
    TweenScale(t, 2.0f, 0.5f);
    TweenLocalRotate(t, {30, 0, 0}, 0.5f);
    engine.RunFrames(30);
    EXPECT_NEAR(t.GetPosition().y, 3.0f, 1e-5f);
    EXPECT_NEAR(t.GetPosition().x, 10.0f, 1e-5f) << "a world move on one axis leaves the others";
    EXPECT_NEAR(t.GetLocalScale().z, 2.0f, 1e-5f);
    // The angle between the rotations is compared, not their components, since q and -q stand for
    // the same rotation.
    EXPECT_LT(Mathf::Angle(t.GetLocalRotation(), Mathf::Euler(30, 0, 0)), 0.01f);

    // The first batch has ended after its 30 frames, so no older tween competes for the position,
    // scale or rotation here.
    TweenMove(t, {0, 0, 5}, 0.5f);
    TweenRotate(t, {0, 90, 0}, 0.5f);
    engine.RunFrames(30);
    EXPECT_NEAR(glm::length(t.GetPosition() - glm::vec3(0, 0, 5)), 0.0f, 1e-4f);
    EXPECT_LT(Mathf::Angle(t.GetRotation(), Mathf::Euler(0, 90, 0)), 0.01f);
}

TEST(TransformTweens, ATweenOfADestroyedObjectStopsByItself) {
    Engine engine;
    GameObject& go = engine.CreateGameObject("doomed");
    bool killed = false;
    bool completed = false;
    Tween t = TweenLocalMove(go.GetTransform(), {0, 5, 0}, 1.0f)
                  .OnKill([&] { killed = true; })
                  .OnComplete([&] { completed = true; });
    engine.RunFrames(5);
    // The object goes after about 5/60 of the one-second move, so the tween has to end as killed,
    // not as completed.
    Destroy(go);
    engine.RunFrames(2);  // ASan catches any write to the freed transform
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
}

// Tweens a field of its own through a plain pointer, as game components do.
class Pulser : public Component {
public:
    void Awake() override {
        // The lambdas hold a bare `this`, which nothing keeps alive. The link is what ends the
        // tween together with the component, before either lambda can run on a destroyed object.
        Tweens::To([this] { return size; }, [this](float v) { size = v; }, 2.0f, 1.0f).SetLink(*this);
    }
    float size = 1.0f;
};

TEST(TransformTweens, ATweenLinkedToAComponentStopsWithIt) {
    Engine engine;
    GameObject& go = engine.CreateGameObject("pulser");
    go.AddComponent<Pulser>();
    engine.RunFrames(3);
    EXPECT_EQ(engine.GetOrAddSystem<platform::TweenSystem>().Manager().ActiveCount(), 1u);
    Destroy(go);
    engine.RunFrames(2);  // ASan catches a write through the dangling `this`
    EXPECT_EQ(engine.GetOrAddSystem<platform::TweenSystem>().Manager().ActiveCount(), 0u);
}

TEST(TransformTweens, TransformIsTheTargetForKill) {
    Engine engine;
    GameObject& go = engine.CreateGameObject("target");
    Transform& t = go.GetTransform();
    TweenScale(t, 3.0f, 1.0f);
    TweenLocalMoveX(t, 1.0f, 1.0f);
    engine.RunFrames(3);
    // No target was set by hand: both shortcuts register the transform itself, so one call finds
    // the two tweens.
    EXPECT_EQ(Tweens::Kill(&t), 2);
    const glm::vec3 scale = t.GetLocalScale();
    engine.RunFrames(3);
    // Exact equality holds because nothing writes the scale any more after the kill.
    EXPECT_EQ(t.GetLocalScale(), scale);
}

TEST(TransformTweens, DelayedCallsRunWhileTheGameIsPaused) {
    Engine engine;
    // Delayed calls run on unscaled time unless told otherwise, so 0.2 s still pass in 12 frames:
    // none after 11, one after the next.
    engine.Clock().timeScale = 0.0f;
    int calls = 0;
    Tweens::DelayedCall(0.2f, [&] { ++calls; });
    engine.RunFrames(11);
    EXPECT_EQ(calls, 0);
    engine.RunFrames(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace platform::test
