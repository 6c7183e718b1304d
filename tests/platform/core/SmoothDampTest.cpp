/*
 * Steps the damping functions at a fixed 1/60 s and checks the path they produce for scalars,
 * vectors and angles. The caller owns the velocity: each call reads it and writes it back, so a
 * loop has to pass the same variable every frame, starting from zero for a start at rest. One test
 * leaves out the last arguments and needs a live engine that has run a frame to supply the
 * duration.
 */
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SmoothDamp.h"

using platform::SmoothDamp;
using platform::SmoothDampAngle;
using platform::SmoothDampUnlimited;

namespace {

constexpr float Dt = 1.0f / 60.0f;

struct ApproachCase {
    float from, to, smoothTime;
};

// Approaches monotonically, never passes the target, settles on it exactly and
// ends with zero velocity; about 60% of the way is covered after smoothTime
// (a critically damped spring leaves (1 + 2) e^-2 ~ 0.41 of the gap).
TEST(SmoothDampTest, ApproachesWithoutOvershootAndSettles) {
    const ApproachCase cases[] = {{0, 10, 0.3f}, {10, -4, 0.1f}, {2, 2.5f, 1.0f}, {-1, -100, 0.05f}};
    for (const auto& c : cases) {
        float x = c.from, velocity = 0.0f;
        // The sign lets one pair of checks serve rising and falling cases: going from 10 to -4, a
        // step of -0.5 times -1 counts as progress of 0.5.
        const float direction = c.to > c.from ? 1.0f : -1.0f;
        // For 0.3 s this is 18 frames. Rounding matters because the float quotient may fall just
        // below the whole number.
        const int framesToSmoothTime = static_cast<int>(std::lround(c.smoothTime / Dt));
        // 600 frames are 10 s, ten times the longest smoothTime in the table.
        for (int frame = 1; frame <= 600; ++frame) {
            const float before = x;
            x = SmoothDamp(x, c.to, velocity, c.smoothTime, SmoothDampUnlimited, Dt);
            ASSERT_GE((x - before) * direction, 0.0f) << c.from << "->" << c.to << " frame " << frame;
            ASSERT_LE((x - c.to) * direction, 0.0f) << c.from << "->" << c.to << " frame " << frame;
            if (frame == framesToSmoothTime) {
                EXPECT_NEAR((c.to - x) / (c.to - c.from), 0.41f, 0.06f) << c.from << "->" << c.to;
            }
        }
        EXPECT_NEAR(x, c.to, 1e-4f);
        EXPECT_NEAR(velocity, 0.0f, 1e-3f);
    }
}

TEST(SmoothDampTest, AFastArrivalLandsOnTheTargetInsteadOfPassingIt) {
    // At this speed one frame would cover about 1.67 units, more than the gap of 1, so the step
    // has to be cut at the target and the velocity cleared.
    float velocity = 100.0f;
    EXPECT_EQ(SmoothDamp(0.0f, 1.0f, velocity, 0.3f, SmoothDampUnlimited, Dt), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    glm::vec3 velocity3(0.0f, 0.0f, -100.0f);
    const glm::vec3 target(0.0f, 0.0f, -1.0f);
    EXPECT_EQ(SmoothDamp(glm::vec3(0.0f), target, velocity3, 0.3f, SmoothDampUnlimited, Dt), target);
    EXPECT_EQ(velocity3, glm::vec3(0.0f));
}

TEST(SmoothDampTest, MaxSpeedCapsTheApproach) {
    float x = 0.0f, velocity = 0.0f, fastest = 0.0f;
    // Two seconds at speed 5 cover at most 10 of the 100 units, so the cap, not the arrival,
    // governs the whole run.
    for (int frame = 0; frame < 120; ++frame) {
        const float before = x;
        x = SmoothDamp(x, 100.0f, velocity, 0.3f, 5.0f, Dt);
        fastest = std::max(fastest, (x - before) / Dt);
    }
    EXPECT_LE(fastest, 5.0f * 1.001f);
    EXPECT_GT(fastest, 4.5f);  // and it does reach its top speed
}

TEST(SmoothDampTest, KeepsTheCallersVelocityAndIgnoresEmptyFrames) {
    float velocity = 3.0f;
    // A zero step must return the position and leave the velocity alone; a speed computed by
    // dividing by that step would not be finite.
    EXPECT_EQ(SmoothDamp(1.0f, 5.0f, velocity, 0.2f, SmoothDampUnlimited, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);

    // A moving start carries momentum: it gets further than one from rest.
    float fromRest = 0.0f, moving = 6.0f;
    const float a = SmoothDamp(0.0f, 10.0f, fromRest, 0.3f, SmoothDampUnlimited, Dt);
    const float b = SmoothDamp(0.0f, 10.0f, moving, 0.3f, SmoothDampUnlimited, Dt);
    EXPECT_GT(b, a);
    EXPECT_GT(fromRest, 0.0f);
}

TEST(SmoothDampTest, VectorsMoveStraightAndStopOnTheTarget) {
    const glm::vec3 target(3.0f, -1.0f, 4.0f);
    glm::vec3 p(0.0f), velocity(0.0f);
    for (int frame = 0; frame < 300; ++frame) {
        p = SmoothDamp(p, target, velocity, 0.25f, SmoothDampUnlimited, Dt);
        // From rest the path is the straight segment to the target.
        ASSERT_LT(glm::length(glm::cross(p, target)), 1e-3f);
        // Bounds the projection on the target direction: the dot product may not exceed the
        // target's squared length, 26.
        ASSERT_LE(glm::dot(p, target), glm::dot(target, target) + 1e-4f);
    }
    EXPECT_LT(glm::length(p - target), 1e-4f);

    glm::vec2 q(0.0f), velocity2(0.0f);
    float fastest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        const glm::vec2 before = q;
        // The direction is (0.6, 0.8). A cap of 2 on each axis would allow a speed of up to 2.83.
        q = SmoothDamp(q, glm::vec2(30.0f, 40.0f), velocity2, 0.5f, 2.0f, Dt);
        fastest = std::max(fastest, glm::length(q - before) / Dt);
    }
    EXPECT_LE(fastest, 2.0f * 1.001f);  // the cap is on the length, not per axis
}

TEST(SmoothDampTest, DefaultsStepByTheFramesDuration) {
    platform::Engine engine;
    engine.RunFrame();
    float a = 0.0f, b = 0.0f;
    EXPECT_EQ(SmoothDamp(0.0f, 10.0f, a, 0.3f), SmoothDamp(0.0f, 10.0f, b, 0.3f, SmoothDampUnlimited, Dt));
    EXPECT_EQ(a, b);
}

TEST(SmoothDampTest, AngleTakesTheShortWayRound) {
    float angle = 350.0f, velocity = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        angle = SmoothDampAngle(angle, 10.0f, velocity, 0.2f, SmoothDampUnlimited, Dt);
        // The short way is up by 20 degrees; the long way would fall below 350 at once.
        ASSERT_GE(angle, 350.0f - 1e-3f);
    }
    // The angle is not wrapped, so it settles at 370 rather than 10.
    EXPECT_NEAR(angle, 370.0f, 1e-3f);
}

}  // namespace
