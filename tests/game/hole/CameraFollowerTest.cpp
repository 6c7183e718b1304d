/*
 * Checks where the camera wants to be and how it gets there. The fixture places a hole and an
 * upgrades component with three size levels, and each test adds a follower aimed at that hole.
 * Running a frame updates the goal and glides towards it, while UpdatePositionImmediately puts the
 * camera on the goal with no frame run. The tests then compare the goal or the camera's own
 * position with worked values.
 */
#include "game/hole/CameraFollower.h"

#include <gtest/gtest.h>

#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

class CameraFollowerTest : public ::testing::Test {
protected:
    CameraFollowerTest() {
        HoleUpgradesData data;
        data._sizes = {1.0f, 1.2f, 1.4f};
        upgrades = &engine.CreateGameObject("Upgrades").AddComponent<HoleUpgrades>();
        upgrades->SetData(data);
        target = &engine.CreateGameObject("Hole");
        // With this position and the default offset of (0, 11, -10), the goal at the first size
        // level is (2, 11, -5).
        target->GetTransform().SetPosition({2, 0, 5});
    }
    CameraFollower& Follower(CameraFollower::Settings s, glm::vec3 at = glm::vec3(0.0f)) {
        GameObject& cam = engine.CreateGameObject("Camera");
        cam.GetTransform().SetPosition(at);
        CameraFollower& f = cam.AddComponent<CameraFollower>();
        f.Configure(&target->GetTransform(), std::move(s));
        return f;
    }
    static CameraFollower::Settings Factors() {
        CameraFollower::Settings s;
        // One factor for each size level set up in the fixture, with the level as the index.
        s.holeSizeFactors = {1.0f, 1.2f, 1.4f};
        return s;
    }
    Engine engine;
    HoleUpgrades* upgrades;
    GameObject* target;
};

TEST_F(CameraFollowerTest, TheGoalIsTheHolePlusTheOffsetStretchedByTheSizeLevelsFactor) {
    CameraFollower& f = Follower(Factors());
    engine.RunFrame();
    EXPECT_EQ(f.MoveToPosition(), glm::vec3(2, 11, -5));
    // The second level's factor 1.2 stretches the offset and not the hole's position: y is 11 *
    // 1.2 = 13.2, and z is 5 - 10 * 1.2 = -7.
    upgrades->Upgrade(HoleUpgradeType::Size);
    engine.RunFrame();
    glm::vec3 goal = f.MoveToPosition();
    EXPECT_FLOAT_EQ(goal.x, 2.0f);
    EXPECT_FLOAT_EQ(goal.y, 13.2f);
    EXPECT_FLOAT_EQ(goal.z, 5.0f - 12.0f);
}

TEST_F(CameraFollowerTest, GlidesToTheGoalWithinAboutTheSmoothingTimeWithoutAJump) {
    CameraFollower& f = Follower(Factors(), {0, 0, 0});
    engine.RunFrame();
    const glm::vec3 goal = f.MoveToPosition();
    const glm::vec3 first = f.GetTransform().GetPosition();
    EXPECT_GT(glm::distance(first, goal), 0.5f * glm::distance(glm::vec3(0.0f), goal));  // no jump
    engine.RunFrames(60);  // well past the 0.2 s smoothing time
    EXPECT_LT(glm::distance(f.GetTransform().GetPosition(), goal), 0.05f);
}

TEST_F(CameraFollowerTest, AnAxisThatIsNotFollowedStaysAtZero) {
    CameraFollower::Settings s = Factors();
    s.followY = false;
    // The hole's height of 3 has to be ignored: y stays at the offset's 11, where a followed axis
    // would give 14.
    target->GetTransform().SetPosition({2, 3, 5});
    CameraFollower& f = Follower(s);
    f.UpdatePositionImmediately();
    EXPECT_EQ(f.GetTransform().GetPosition(), glm::vec3(2, 11, -5));
}

TEST_F(CameraFollowerTest, WithFollowingOffItStaysOnTheLastGoal) {
    CameraFollower& f = Follower(Factors());
    f.UpdatePositionImmediately();
    f.SetShouldFollow(false);
    target->GetTransform().SetPosition({20, 0, 50});
    // Half a second is more than twice the smoothing time, so a follower still tracking the hole
    // would have moved visibly.
    engine.RunFrames(30);
    EXPECT_EQ(f.GetTransform().GetPosition(), glm::vec3(2, 11, -5));
}

}  // namespace
