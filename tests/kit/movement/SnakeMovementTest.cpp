// The snake's chain: how many parts it starts with and how fast they follow.
#include <gtest/gtest.h>

#include "kit/movement/SnakeMovement.h"
#include "platform/core/Engine.h"

namespace {

using namespace platform;
using namespace KeldoGames::Kit;

class SnakeMovementTest : public ::testing::Test {
protected:
    SnakeMovement& Snake(int beginSize) {
        GameObject& snake = engine.CreateGameObject("Snake");
        GameObject& head = engine.CreateGameObject("Head", &snake.GetTransform());
        SnakeMovement& movement = snake.AddComponent<SnakeMovement>();
        movement.bodyParts.emplace_back(head);
        movement.beginSize = beginSize;
        movement.bodyTemplate = Prefab("Part", [](GameObject&) {});
        return movement;
    }
    Engine engine;
};

TEST_F(SnakeMovementTest, BeginSizeCountsTheHead) {
    const std::pair<int, std::size_t> cases[] = {{0, 1}, {1, 1}, {4, 4}};
    for (auto [beginSize, parts] : cases) {
        SnakeMovement& snake = Snake(beginSize);
        engine.RunFrame();
        EXPECT_EQ(snake.bodyParts.size(), parts) << "begin size " << beginSize;
    }
}

TEST_F(SnakeMovementTest, FollowFractionIsCappedAtOneHalf) {
    SnakeMovement& snake = Snake(1);
    GameObject& tail = engine.CreateGameObject("Tail", &snake.GetTransform());
    tail.GetTransform().SetPosition({0, 0, -10});
    snake.bodyParts.emplace_back(tail);
    engine.RunFrame();  // Start, then one Move
    // The head went 1/60 forward; uncapped the tail would cover 2/3 of the gap.
    const float head = 1.0f / 60.0f;
    EXPECT_NEAR(tail.GetTransform().GetPosition().z, -10.0f + (head + 10.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(snake.dis, 10.0f + head, 1e-3f);
}

}  // namespace
