// The ball's and the rocket's own rules, on a bare engine: a camera looking
// straight down (screen up = world forward), tiny targets, no ground (its
// height is 0).
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "../targets/TinyTargetFixture.h"
#include "game/hole/Helper.h"
#include "game/powerups/Ball.h"
#include "game/powerups/Rocket.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/prefs/TempDataFolder.h"

using namespace platform;

namespace {

// The level 0 ball speed in the table below. One upgrade takes it to 8, so a check that expects 4
// has to run before any BallSpeed upgrade.
constexpr float BallSpeed = 4.0f;
constexpr float BlastRadius = 2.0f;

// Two levels per upgrade type: 1 at the start and 2 after one upgrade. The loop has to come first,
// since it writes every type and would otherwise overwrite the ball speed and blast radius set
// after it.
HoleUpgradesData PowerUpData() {
    HoleUpgradesData data;
    for (HoleUpgradeType type : AllHoleUpgradeTypes) data.Values(type) = {1.0f, 2.0f};
    data.Values(HoleUpgradeType::BallSpeed) = {BallSpeed, 8.0f};
    data.Values(HoleUpgradeType::RocketRadius) = {BlastRadius, 3.0f};
    return data;
}

// A ball of scale 1 has a trigger of radius 0.5, so two of them touch when their centres are 1
// apart. The collision test's starting positions depend on this.
void BuildBall(GameObject& root) {
    root.SetLayer(LayerMask::NameToLayer("Ball"));
    root.AddComponent<Rigidbody>().SetKinematic(true);
    auto& trigger = root.AddComponent<SphereCollider>();
    trigger.SetTrigger(true);
    trigger.SetRadius(0.5f);
    GameObject& view = root.GetScene().CreateGameObject("View", &root.GetTransform());
    root.AddComponent<Ball>().Configure(&view.GetTransform());
}

// The explosion is created first and so is the rocket's child 0, which the relaunch test relies on
// to find it. The wave hangs under the explosion and moves with it.
void BuildRocket(GameObject& root) {
    GameObject& explosion = root.GetScene().CreateGameObject("Explosion", &root.GetTransform());
    auto& effect = explosion.AddComponent<ParticleSystem>();
    GameObject& wave = root.GetScene().CreateGameObject("Wave", &explosion.GetTransform());
    Rocket::Wiring wiring;
    wiring.speed = 20.0f;
    wiring.explosion = &effect;
    wiring.explosionWave = &wave.GetTransform();
    root.AddComponent<Rocket>().Configure(wiring);
}

class PowerUpParts : public testing::Test {
protected:
    // The ground height is held statically by Helper and outlives an engine, so it is reset here
    // and again in the destructor to keep tests independent. Turning the camera 90 degrees about x
    // takes its forward from +z to -y and its up from +y to +z, which makes world forward the top
    // of the screen.
    PowerUpParts() : engine(EngineConfig{.dataDir = folder.Path()}) {
        Helper::ResetGroundY();
        GameObject& cam = engine.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        cam.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
        cam.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        engine.CreateGameObject("HoleUpgrades").AddComponent<HoleUpgrades>().SetData(PowerUpData());
        engine.RunFrame();
    }
    ~PowerUpParts() override { Helper::ResetGroundY(); }

    // A ball heading along `heading` (xz).
    Ball& SpawnBall(glm::vec3 at, glm::vec3 heading) {
        // The yaw that turns +z onto the heading: (0, 0, 1) gives 0 and (1, 0, 0) gives 90
        // degrees. The heading's length does not matter to atan2.
        const glm::quat look = glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0, 1, 0));
        return *engine.Instantiate(Prefab("Ball", BuildBall), at, look).GetComponent<Ball>();
    }
    Camera& MainCamera() { return *Camera::Main(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }

    // Declared before the engine because the engine's initializer reads its path. Members are
    // destroyed in reverse order, so the folder also outlasts the engine.
    TempDataFolder folder;
    Engine engine;
};

// A zero vector that was normalized gives NaN, which fails here: x and z are tested directly, and
// a NaN in y makes the length NaN, so the comparison is false.
bool IsUnit(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.z) && std::abs(glm::length(v) - 1.0f) < 1e-4f; }

}  // namespace

TEST_F(PowerUpParts, ABallOutsideAnEdgeTurnsBackOnceAlongThatEdgesAxis) {
    // The camera sees about x in [-6.5, 6.5] and z in [-11.5, 11.5].
    struct Case {
        glm::vec3 at, heading, turned;
    };
    // Each start lies about 2.5 outside its edge. Six frames at speed 4 cover at most 0.4, so a
    // ball that has been turned back is still outside at the second check.
    const Case cases[] = {
        {{9, 0, 0}, {0.6f, 0, 0.8f}, {-0.6f, 0, 0.8f}},     // right: x flips
        {{-9, 0, 0}, {-0.6f, 0, 0.8f}, {0.6f, 0, 0.8f}},    // left
        {{0, 0, 14}, {0.6f, 0, 0.8f}, {0.6f, 0, -0.8f}},    // top of the screen: forward, z flips
        {{0, 0, -14}, {0.6f, 0, -0.8f}, {0.6f, 0, 0.8f}},   // bottom: back
    };
    for (const Case& c : cases) {
        Ball& ball = SpawnBall(c.at, c.heading);
        Frames(1);
        EXPECT_NEAR(glm::length(ball.Direction() - c.turned), 0.0f, 1e-4f) << c.at.x << "," << c.at.z;
        // Still outside for several frames: not turned again.
        Frames(5);
        // The count of five is odd on purpose of the check: a ball flipped on each frame would end
        // up on its original heading here, while an even count would bring it back to the expected
        // one.
        EXPECT_NEAR(glm::length(ball.Direction() - c.turned), 0.0f, 1e-4f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(glm::length(ball.GetTransform().Forward() - c.turned), 0.0f, 1e-3f) << "it rolls its new way";
        // Removed before the next case so that one ball at a time is in play and none can deflect
        // another.
        Destroy(ball.GetGameObject());
    }
}

TEST_F(PowerUpParts, ABallBackInsideForgetsTheEdgeSoItIsTurnedAtItAgain) {
    Ball& ball = SpawnBall({9, 0, 0}, {1, 0, 0});
    Frames(1);
    ASSERT_EQ(ball.LastOutOfScreenDirection(), glm::vec3(1, 0, 0));
    ball.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    // The zero vector stands for no remembered edge.
    EXPECT_EQ(ball.LastOutOfScreenDirection(), glm::vec3(0.0f));
    // Sent out over the same edge again (another ball pushed it): turned again.
    ball.GetTransform().SetPosition({9, 0, 0});
    // Read before the frame, so the check is that x changes sign, whichever way the ball was
    // heading.
    const float x = ball.Direction().x;
    Frames(1);
    EXPECT_EQ(ball.Direction().x, -x);
}

TEST_F(PowerUpParts, ABallRollsAtItsSpeedAndFollowsSpeedAndSizeUpgrades) {
    Ball& ball = SpawnBall({0, 0, 0}, {0, 0, 1});
    Frames(1);
    const float z0 = ball.GetTransform().GetPosition().z;
    Frames(60);
    // Sixty frames are one second, so the distance equals the speed. The tolerance of 0.05 is less
    // than one frame's travel, 4 / 60 = 0.067.
    EXPECT_NEAR(ball.GetTransform().GetPosition().z - z0, BallSpeed, 0.05f);
    HoleUpgrades::Instance()->Upgrade(HoleUpgradeType::BallSpeed);
    HoleUpgrades::Instance()->Upgrade(HoleUpgradeType::BallSize);
    // No frame runs between the upgrades and these checks: a ball already rolling must take the
    // new values at once.
    EXPECT_EQ(ball.Speed(), 8.0f);
    EXPECT_EQ(ball.GetTransform().GetLocalScale(), glm::vec3(2.0f));
}

TEST_F(PowerUpParts, TwoBallsThatMeetPartAlongTheLineBetweenThemAndBallsAtOnePointKeepTheirWay) {
    // The gap in x is 1.6 and closes at 8 per second. With 0.3 between them in z, the centres are
    // 1 apart when the x gap is about 0.95, after some five frames. The line between them then
    // gives a heading near (-0.95, 0, -0.3) for the left ball, which meets the limits below.
    Ball& a = SpawnBall({-0.8f, 0, 0}, {1, 0, 0});
    Ball& b = SpawnBall({0.8f, 0, 0.3f}, {-1, 0, 0});
    Frames(20);  // they roll into each other
    EXPECT_GT(glm::dot(a.Direction(), glm::vec3(-1, 0, 0)), 0.9f) << "a heads back left";
    EXPECT_GT(glm::dot(b.Direction(), glm::vec3(1, 0, 0)), 0.9f) << "b heads back right";
    // Along the line between the centres (b sits a little forward), not just reversed.
    EXPECT_LT(a.Direction().z, -0.05f);
    EXPECT_NEAR(glm::dot(a.Direction(), b.Direction()), -1.0f, 1e-4f);
    EXPECT_NEAR(a.Direction().y, 0.0f, 1e-6f);

    // Two balls created at one point (the ground ray missed): no heading
    // between them, each keeps its own and rolls on.
    Ball& c = SpawnBall({3, 0, -5}, {0, 0, 1});
    Ball& d = SpawnBall({3, 0, -5}, {1, 0, 0});
    Frames(1);
    // Puts both centres at exactly the same point, so their difference is zero and has no
    // direction. The trigger is then called directly, without waiting for physics to report the
    // contact.
    c.GetTransform().SetPosition(d.GetTransform().GetPosition());
    c.OnTriggerEnter(*d.GetGameObject().GetComponent<SphereCollider>());
    EXPECT_TRUE(IsUnit(c.Direction()));
    EXPECT_NEAR(glm::length(c.Direction() - glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    const glm::vec3 before = c.GetTransform().GetPosition();
    Frames(1);
    // Also fails if the position became NaN, since any comparison with NaN is false.
    EXPECT_GT(c.GetTransform().GetPosition().z, before.z);
    EXPECT_TRUE(IsUnit(c.GetTransform().Forward()));
}

TEST_F(PowerUpParts, ABallKnocksAStandingTargetDownButLeavesOnesTheHoleHasTaken) {
    HoleTarget& standing = tiny::Spawn(engine, {4, 0, 4});
    HoleTarget& caught = tiny::Spawn(engine, {-4, 0, 4});
    HoleTarget& collected = tiny::Spawn(engine, {-4, 0, -4});
    Frames(1);
    caught.BecomeRagdoll(true);
    collected.MarkAsCollected();
    // A caught or collected target is told from a merely fallen one by the layer of its ragdoll
    // colliders, so the layers are what gets compared.
    const int holeLayer = LayerMask::NameToLayer("TargetInHole");
    const int collectedLayer = LayerMask::NameToLayer("Collected");

    Ball& ball = SpawnBall({0, 0, 0}, {0, 0, 1});
    Frames(1);
    // The targets stand well away from the ball; the contacts are made by calling the trigger by
    // hand.
    for (HoleTarget* t : {&standing, &caught, &collected}) {
        ball.OnTriggerEnter(*t->GetGameObject().GetComponent<CapsuleCollider>());
    }
    EXPECT_EQ(standing.State(), HoleTargetState::Ragdoll);
    EXPECT_NEAR(glm::length(ball.Direction() - glm::vec3(0, 0, 1)), 0.0f, 1e-5f) << "the ball rolls on unchanged";
    // A stand-up would have put them back on the ground's layer, out of the hole.
    EXPECT_EQ(caught.RagdollColliders().front()->GetGameObject().GetLayer(), holeLayer);
    EXPECT_EQ(collected.RagdollColliders().front()->GetGameObject().GetLayer(), collectedLayer);
}

TEST_F(PowerUpParts, ARocketFallsTenUnitsAtSpeedTwentyInAboutHalfASecond) {
    GameObject& rocket = engine.Instantiate(Prefab("Rocket", BuildRocket), {0, 10, 0}, glm::quat(1, 0, 0, 0));
    // Turns false when the rocket's object is destroyed, which ends the loop. The limit of 120
    // frames makes a rocket that stays alive fail the test instead of hanging it.
    Ref<GameObject> alive(rocket);
    int frames = 0;
    while (alive && frames < 120) {
        engine.RunFrame();
        ++frames;
    }
    EXPECT_FALSE(alive);
    // 10 units at 20 per second take 0.5 s, or 30 frames at 60 per second, plus about one for the
    // landing.
    EXPECT_NEAR(frames, 31, 2);
}

TEST_F(PowerUpParts, ABlastThrowsTargetsInItsRadiusOnceASecondAndSparesThoseTheHoleHasTaken) {
    HoleTarget& near = tiny::Spawn(engine, {1, 0, 0});
    HoleTarget& far = tiny::Spawn(engine, {3, 0, 0});  // its capsule (radius 0.3) stays 2.7 away
    // At distance 1 it is well inside the blast radius of 2, so distance cannot be what spares it.
    HoleTarget& caught = tiny::Spawn(engine, {-1, 0, 0});
    // A target takes a blast at most once a second, counted from the clock's start.
    while (Time::GetTime() < 1.1f) engine.RunFrame();
    caught.BecomeRagdoll(true);

    // Runs frames until the rocket is gone. From a height of 0.05 the fall takes 0.0025 s, less
    // than a frame, so the blast comes almost at once.
    auto blastAt = [&](glm::vec3 p) {
        GameObject& rocket = engine.Instantiate(Prefab("Rocket", BuildRocket), p, glm::quat(1, 0, 0, 0));
        Ref<GameObject> alive(rocket);
        while (alive) engine.RunFrame();
    };
    blastAt({0, 0.05f, 0});
    EXPECT_EQ(near.State(), HoleTargetState::Ragdoll);
    EXPECT_EQ(far.State(), HoleTargetState::Idle);
    EXPECT_EQ(caught.RagdollColliders().front()->GetGameObject().GetLayer(), LayerMask::NameToLayer("TargetInHole"))
        << "a blast must not stand a caught target up out of the hole";

    // A second blast within the second does not throw it again: the stand-up
    // keeps the first blast's timing (2 s + 1.5 s after it).
    const float first = Time::GetTime();
    while (Time::GetTime() < first + 0.5f) engine.RunFrame();
    blastAt({1, 0.05f, 0});
    while (Time::GetTime() < first + 3.6f) engine.RunFrame();
    // A second throw half a second later would move the end of the 3.5 s timing to about 4 s, past
    // this check at 3.6 s.
    EXPECT_NE(near.State(), HoleTargetState::Ragdoll) << "standing up on the first blast's clock";
}

TEST_F(PowerUpParts, AKeptRocketLaunchedAgainFallsAndBlastsAsANewOne) {
    // A pointer because a fresh target takes its place for the second launch.
    HoleTarget* target = &tiny::Spawn(engine, {1, 0, 0});
    // A target takes a blast at most once a second, counted from the clock's start.
    while (Time::GetTime() < 1.1f) engine.RunFrame();
    GameObject& object = engine.Instantiate(Prefab("Rocket", BuildRocket), {0, 10, 0}, glm::quat(1, 0, 0, 0));
    Rocket& rocket = *object.GetComponent<Rocket>();
    rocket.SetKept(true);
    // Looked up while the explosion is still the rocket's child; the blast detaches it, and child
    // 0 would no longer find it.
    ParticleSystem& explosion = *object.GetTransform().GetChild(0)->GetGameObject().GetComponent<ParticleSystem>();
    struct Life {
        int frames = 0;
        glm::vec3 blastAt{0.0f};
        bool explosionPlays = false;
        HoleTargetState targetState{};
    };
    // A kept rocket is switched off on landing and not destroyed, so the loop watches its active
    // flag.
    auto fall = [&](HoleTarget& target) {
        Life life;
        while (object.IsActiveSelf() && life.frames < 120) {
            engine.RunFrame();
            ++life.frames;
        }
        life.blastAt = explosion.GetTransform().GetPosition();
        // The explosion must have left the rocket by now: as a child of a switched-off object it
        // would be inactive in the hierarchy.
        life.explosionPlays = explosion.IsAlive() && explosion.GetGameObject().IsActiveInHierarchy() &&
                              explosion.GetTransform().GetParent() == nullptr;
        life.targetState = target.State();
        return life;
    };
    const Life first = fall(*target);
    EXPECT_NEAR(first.frames, 31, 2);
    ASSERT_TRUE(first.explosionPlays);
    ASSERT_EQ(first.targetState, HoleTargetState::Ragdoll);

    // Ready once its explosion's lifetime is up: switched off and back on the rocket.
    const float landed = Time::GetTime();
    // Asks on each frame up to 0.05 s before the lifetime ends, to show that asking early does not
    // make the rocket ready.
    while (Time::GetTime() < landed + Rocket::ExplosionLifetime - 0.05f) {
        rocket.SwitchOffExplosionIfDue();
        engine.RunFrame();
    }
    EXPECT_FALSE(rocket.IsReady());
    while (Time::GetTime() < landed + Rocket::ExplosionLifetime + 0.05f) engine.RunFrame();
    rocket.SwitchOffExplosionIfDue();
    ASSERT_TRUE(rocket.IsReady());
    EXPECT_EQ(explosion.GetTransform().GetParent(), &object.GetTransform());
    EXPECT_FALSE(explosion.IsAlive()) << "its particles are cleared at the relaunch at the latest";

    // The first target is already down, so a new standing one at the same spot is needed to show
    // that the second blast throws.
    engine.Destroy(target->GetGameObject());
    target = &tiny::Spawn(engine, {1, 0, 0});
    engine.RunFrame();
    rocket.Relaunch({0, 10, 0});
    EXPECT_FALSE(explosion.IsAlive());
    const Life second = fall(*target);
    // Compared exactly with the first fall: a relaunch from the same height must carry nothing
    // over from the earlier flight.
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_NEAR(glm::length(second.blastAt - first.blastAt), 0.0f, 1e-4f);
    EXPECT_TRUE(second.explosionPlays);
    EXPECT_EQ(second.targetState, HoleTargetState::Ragdoll);
}
