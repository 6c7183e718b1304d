/*
 * Runs the particle and lightning components inside an Engine and looks at their state between
 * frames. Nothing is drawn: the tests read particle counts and line positions. Play() and Clear()
 * show their effect at once, whereas ageing and the bolt's new shape need frames to run.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/LightningBolt.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

TEST(ParticleSystemTest, StopLetsLiveParticlesFinish) {
    Engine engine;
    GameObject& root = engine.CreateGameObject("Win");
    ParticleSystem& ps = root.AddComponent<ParticleSystem>();
    ps.settings = ParticlePresets::Magnet();  // a continuous emitter
    // Equal limits give the particles one common lifetime, so the 60 frames after Stop() have a
    // known span to outlast.
    ps.settings.lifetimeMin = ps.settings.lifetimeMax = 0.5f;
    GameObject& childGo = engine.CreateGameObject("Child", &root.GetTransform());
    ParticleSystem& child = childGo.AddComponent<ParticleSystem>();
    child.settings.burstCount = 5;

    ps.Play();  // with children
    // Play() on the root has started the child too, and its burst is out before a frame has run.
    EXPECT_EQ(child.ParticleCount(), 5u);
    engine.RunFrames(10);
    EXPECT_TRUE(ps.IsPlaying());
    const std::size_t live = ps.ParticleCount();
    EXPECT_GT(live, 0u);

    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    engine.RunFrame();
    EXPECT_GT(ps.ParticleCount(), 0u);  // still finishing
    EXPECT_TRUE(ps.IsAlive());
    engine.RunFrames(60);  // longer than any particle's life
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_EQ(child.ParticleCount(), 0u);
}

TEST(ParticleSystemTest, ABurstEmitsOnceAndClearEmptiesAtOnce) {
    Engine engine;
    ParticleSystem& ps = engine.CreateGameObject("Flash").AddComponent<ParticleSystem>();
    ps.settings = ParticlePresets::GroundFlash();
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), static_cast<std::size_t>(ps.settings.burstCount));
    EXPECT_FALSE(ps.IsPlaying());  // a burst has nothing more to emit
    engine.RunFrame();
    // Not an equality, because a particle may already have expired during the frame.
    EXPECT_LE(ps.ParticleCount(), static_cast<std::size_t>(ps.settings.burstCount));
    ps.Clear();
    EXPECT_FALSE(ps.IsAlive());
}

TEST(LightningBoltTest, AJaggedLineBetweenTheAnchorsThatFollowsThem) {
    Engine engine;
    GameObject& start = engine.CreateGameObject("Start");
    GameObject& end = engine.CreateGameObject("End");
    start.GetTransform().SetPosition({30, 20, 30});
    GameObject& boltGo = engine.CreateGameObject("Bolt");
    LightningBolt& bolt = boltGo.AddComponent<LightningBolt>();
    bolt.StartObject = &start;
    bolt.EndObject = &end;
    engine.RunFrame();

    LineRenderer* line = &bolt.GetLine();
    EXPECT_EQ(line, boltGo.GetComponent<LineRenderer>());
    const auto first = line->GetPositions();
    // Each generation doubles the number of segments, and a line has one point more than it has
    // segments: 3 generations would give 8 segments and 9 points.
    ASSERT_EQ(first.size(), (1u << bolt.Generations) + 1u);
    EXPECT_EQ(first.front(), glm::vec3(30, 20, 30));
    EXPECT_EQ(first.back(), glm::vec3(0, 0, 0));
    float wander = 0;
    // The cross product with a unit vector along the bolt is as long as the point's distance from
    // the straight line, so wander ends up as the greatest sideways offset.
    for (const glm::vec3& p : first) wander = std::max(wander, glm::length(glm::cross(p - first.front(), glm::normalize(first.back() - first.front()))));
    EXPECT_GT(wander, 0.1f);  // jagged, not straight
    // The anchors are sqrt(900 + 400 + 900), about 46.9, apart, and the permitted offset grows
    // with that length.
    EXPECT_LT(wander, glm::length(first.back() - first.front()) * bolt.ChaosFactor * 2.0f);

    end.GetTransform().SetPosition({5, 0, 5});
    engine.RunFrames(5);  // flickers: re-rolled and re-anchored
    EXPECT_EQ(line->GetPositions().back(), glm::vec3(5, 0, 5));
    EXPECT_NE(line->GetPositions()[3], first[3]);

    Destroy(end);
    engine.RunFrames(5);  // a lost anchor collapses the bolt onto the other
    EXPECT_EQ(line->GetPositions().back(), glm::vec3(30, 20, 30));
}
