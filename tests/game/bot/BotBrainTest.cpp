#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/bot/BotBrain.h"

namespace {

// A square crowd of n x n figures one unit apart around `centre`.
std::vector<BotFigure> Crowd(glm::vec2 centre, int n, float size = 1.0f) {
    std::vector<BotFigure> out;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            out.push_back({centre + glm::vec2(i - (n - 1) * 0.5f, j - (n - 1) * 0.5f) * 0.8f, size});
    return out;
}

std::vector<BotFigure> Join(std::vector<BotFigure> a, const std::vector<BotFigure>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Which way the aim points, roughly: the sign of its larger axis.
glm::vec2 Heading(glm::vec2 aim) {
    if (glm::length(aim) < 0.5f) return glm::vec2(0.0f);
    return std::abs(aim.x) > std::abs(aim.y) ? glm::vec2(aim.x > 0 ? 1 : -1, 0) : glm::vec2(0, aim.y > 0 ? 1 : -1);
}

}  // namespace

TEST(BotBrain, SteersTowardTheCrowdWorthMostForTheWayThere) {
    struct Case {
        const char* what;
        std::vector<BotFigure> figures;
        float holeSize;
        glm::vec2 heading;
    };
    const std::vector<Case> cases = {
        {"a crowd a little farther beats one figure nearer", Join({{{-3, 0}, 1}}, Crowd({5, 0}, 3)), 1.0f, {1, 0}},
        {"of two equal crowds the nearer", Join(Crowd({0, 6}, 3), Crowd({0, -12}, 3)), 1.0f, {0, 1}},
        {"too big figures are left while smaller ones remain", Join(Crowd({6, 0}, 3, 3.0f), {{{0, -5}, 0.9f}}), 1.0f,
         {0, -1}},
        {"too big figures are chased once nothing else is left", Crowd({-6, 0}, 2, 3.0f), 1.0f, {-1, 0}},
        {"a grown hole takes the big ones too", Join(Crowd({6, 0}, 3, 2.4f), {{{0, -5}, 0.9f}}), 2.0f, {1, 0}},
        // One figure to a cell (the hole's width is two), nine cells side by
        // side: the middle one is worth its neighbours' half, and without
        // every one of them the pair nearer would win.
        {"a sparse crowd counted with its neighbours beats a pair nearer",
         Join({{{-5.5f, 0.5f}, 1}, {{-5.2f, 0.5f}, 1}},
              {{{9, 0}, 1}, {{11, 0}, 1}, {{13, 0}, 1}, {{9, 2}, 1}, {{11, 2}, 1}, {{13, 2}, 1}, {{9, 4}, 1}, {{11, 4}, 1}, {{13, 4}, 1}}),
         1.0f, {1, 0}},
        {"nothing left, no steering", {}, 1.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        BotBrain brain;
        EXPECT_EQ(Heading(brain.Aim({0, 0}, c.holeSize, c.figures, 0.0f)), c.heading) << c.what;
    }
}

TEST(BotBrain, KeepsItsCrowdUntilAnotherIsClearlyBetterAndFollowsItWhenItFlees) {
    BotBrain brain;
    std::vector<BotFigure> figures = Crowd({6, 0}, 3);
    ASSERT_EQ(Heading(brain.Aim({0, 0}, 1.0f, figures, 0.0f)), glm::vec2(1, 0));
    // A crowd of the same worth on the other side does not turn the hole.
    figures = Join(figures, Crowd({-6, 0}, 3));
    EXPECT_EQ(Heading(brain.Aim({0, 0}, 1.0f, figures, 0.1f)), glm::vec2(1, 0));
    // The chased crowd runs off up the field: the hole goes after it.
    for (int step = 1; step <= 4; ++step) {
        figures = Join(Crowd({6, static_cast<float>(step)}, 3), Crowd({-6, 0}, 3));
        brain.Aim({0, 0}, 1.0f, figures, 0.1f + 0.01f * static_cast<float>(step));
    }
    const glm::vec2 aim = brain.Aim({0, 0}, 1.0f, figures, 0.2f);
    EXPECT_GT(aim.x, 0.3f);
    EXPECT_GT(aim.y, 0.3f);
    // A much bigger crowd takes over.
    figures = Join(figures, Crowd({-4, 0}, 6));
    EXPECT_EQ(Heading(brain.Aim({0, 0}, 1.0f, figures, 0.3f)), glm::vec2(-1, 0));
}

TEST(BotBrain, AGoalGivenUpIsLeftAloneForAWhileThenTriedAgain) {
    BotBrain brain(BotBrain::Settings{.banSeconds = 4.0f});
    const std::vector<BotFigure> figures = Join(Crowd({6, 0}, 3), Crowd({-12, 0}, 3));
    ASSERT_EQ(Heading(brain.Aim({0, 0}, 1.0f, figures, 0.0f)), glm::vec2(1, 0));
    brain.GiveUpGoal(1.0f);
    EXPECT_EQ(Heading(brain.Aim({0, 0}, 1.0f, figures, 1.1f)), glm::vec2(-1, 0));
    EXPECT_EQ(Heading(brain.Aim({0, 0}, 1.0f, figures, 5.5f)), glm::vec2(1, 0)) << "the ban is over";
    // With every crowd given up the hole still goes for one rather than stand still.
    brain.GiveUpGoal(6.0f);
    brain.Aim({0, 0}, 1.0f, figures, 6.1f);
    brain.GiveUpGoal(6.2f);
    EXPECT_NE(Heading(brain.Aim({0, 0}, 1.0f, figures, 6.3f)), glm::vec2(0, 0));
}
