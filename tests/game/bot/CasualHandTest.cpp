/*
 * Runs seeded CasualHand objects through simulated time with no engine and checks their steering,
 * lifting, reading and card picking against the class's own constants. The tests keep the clock
 * themselves and hand it in where a call needs the time, so nothing waits in real time. A full
 * press goes from Land through Steer and WantsToLift to Rest, whose result is the time of the next
 * landing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/bot/CasualHand.h"

namespace {

constexpr float Frame = 1.0f / 15.0f;  // the bot re-aims every fourth frame

// The signed angle from a to b, positive when b lies counterclockwise: (1,0) to (0,1) gives
// atan2(1, 0), or 90. Both arguments scale with the lengths, so the strength of the pull does not
// alter the angle.
float DegreesBetween(glm::vec2 a, glm::vec2 b) {
    return glm::degrees(std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)));
}

}  // namespace

TEST(CasualHand, ActsOnWhatItSawAReactionTimeAgo) {
    CasualHand hand(1);
    hand.Land(0.0f);
    const glm::vec2 right(1, 0), up(0, 1);
    float t = 0.0f;
    // Stopping 0.01 s short keeps the summed float time clear of the moment the reaction ends.
    for (; t < CasualHand::ReactionSeconds - 0.01f; t += Frame)
        EXPECT_EQ(hand.Steer(right, t), glm::vec2(0.0f)) << "at " << t << " s the thumb has not moved yet";
    for (; t < 1.0f; t += Frame) EXPECT_LT(std::abs(DegreesBetween(right, hand.Steer(right, t))), 60.0f);
    // The crowd is now up the screen: the thumb keeps going right for a reaction time.
    const float turned = t;
    for (; t < turned + CasualHand::ReactionSeconds - 0.01f; t += Frame)
        EXPECT_LT(std::abs(DegreesBetween(right, hand.Steer(up, t))), 60.0f) << "at " << t - turned << " s";
    for (; t < turned + 1.0f; t += Frame)
        EXPECT_LT(std::abs(DegreesBetween(up, hand.Steer(up, t))), 60.0f) << "at " << t - turned << " s";
}

TEST(CasualHand, WobblesAboutTheAimSlowlyAndPullsWithinItsStretch) {
    CasualHand hand(7);
    const glm::vec2 wanted = glm::normalize(glm::vec2(1, 2));
    double sum = 0.0, squares = 0.0, steps = 0.0;
    float previous = 0.0f, biggestStep = 0.0f;
    int n = 0;
    float t = 0.0f;
    for (int press = 0; press < 200; ++press) {
        hand.Land(t);
        bool first = true;
        for (const float end = t + 5.0f; t < end; t += Frame) {
            const glm::vec2 out = hand.Steer(wanted, t);
            // A zero vector would measure as an angle of 0 and drag the spread down, besides
            // failing the pull check.
            if (out == glm::vec2(0.0f)) continue;  // reacting after the landing
            const float pull = glm::length(out);
            ASSERT_GE(pull, CasualHand::PullMin - 1e-4f);
            ASSERT_LE(pull, CasualHand::PullMax + 1e-4f);
            const float angle = DegreesBetween(wanted, out);
            sum += angle, squares += angle * angle, ++n;
            // Steps are taken within one press only; the jump from one press to the next is not
            // drift.
            if (!first) {
                biggestStep = std::max(biggestStep, std::abs(angle - previous));
                steps += std::abs(angle - previous);
            }
            previous = angle, first = false;
        }
    }
    const double mean = sum / n, spread = std::sqrt(squares / n - mean * mean);
    EXPECT_NEAR(mean, 0.0, 2.0) << "no side is favoured";
    EXPECT_NEAR(spread, CasualHand::AimWobbleDegrees, 3.0);
    EXPECT_LT(steps / n, 6.0) << "the error drifts, it does not jump every look";
    EXPECT_LT(biggestStep, 25.0f);
}

TEST(CasualHand, LiftsNowAndThenAndLandsNearItsRestingSpot) {
    CasualHand hand(3);
    float t = 0.0f;
    std::set<int> steerTenths;
    for (int i = 0; i < 100; ++i) {
        const glm::vec2 at = hand.Land(t);
        EXPECT_LE(glm::length(at), CasualHand::LandingSpread + 1e-4f);
        // The scan may overshoot the lift by one 0.05 s step, which the 0.06 margins below cover.
        float lift = t;
        while (!hand.WantsToLift(lift)) lift += 0.05f;
        EXPECT_GE(lift - t, CasualHand::SteerMinSeconds - 0.06f);
        EXPECT_LE(lift - t, CasualHand::SteerMaxSeconds + 0.06f);
        // The cast keeps whole seconds, so 3.7 counts as 3 and the check after the loop asks for
        // at least eight different seconds.
        steerTenths.insert(static_cast<int>(lift - t));
        const float land = hand.Rest(lift);
        EXPECT_GE(land - lift, CasualHand::LiftMinSeconds);
        EXPECT_LE(land - lift, CasualHand::LiftMaxSeconds);
        t = land;
    }
    EXPECT_GE(steerTenths.size(), 8u) << "the steering stretches vary";
}

TEST(CasualHand, PicksAnyCardAfterReadingAndASeedGivesTheSameHand) {
    CasualHand hand(11), same(11), other(12);
    int picked[3] = {0, 0, 0};
    bool differs = false;
    for (int i = 0; i < 300; ++i) {
        const float read = hand.ReadSeconds();
        EXPECT_GE(read, CasualHand::ReadMinSeconds);
        EXPECT_LE(read, CasualHand::ReadMaxSeconds);
        EXPECT_EQ(read, same.ReadSeconds());
        differs |= read != other.ReadSeconds();
        const int card = hand.PickCard(3);
        ASSERT_GE(card, 0);
        ASSERT_LT(card, 3);
        EXPECT_EQ(card, same.PickCard(3));
        // The result is dropped, but the call keeps this hand in step with the others, so only the
        // seed can make the readings differ.
        other.PickCard(3);
        ++picked[card];
    }
    EXPECT_TRUE(differs) << "another seed, another hand";
    for (int count : picked) EXPECT_GT(count, 70) << "every card alike";
}
