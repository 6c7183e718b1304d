// Goal rounding, the countdown's text, and which designed level serves an index.
#include <gtest/gtest.h>

#include <set>

#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/LevelDataProvider.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/LevelTimer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using platform::Engine;
using platform::EngineConfig;

// The order of steps matters: 50% of 279 is 139.5, which rounds to 140 and stays there, while
// cutting the unrounded share would give 130. A sum below ten can therefore give a goal of 0.
TEST(LevelGoal, IsTheRoundedShareCutToAMultipleOfTen) {
    struct Case {
        int winPercent, sum, goal;
    } cases[] = {
        {80, 173, 130},  // 138.4 -> 138 -> 130
        {50, 277, 130},  // 138.5 -> 138 (halves to even) -> 130
        {50, 279, 140},  // 139.5 -> 140 (halves to even) -> 140
        {100, 9, 0},     // below ten: a goal of 0
        {100, 10, 10},
        {70, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelCompleteDetector::ComputeGoal(c.winPercent, c.sum), c.goal) << c.winPercent << "% of " << c.sum;
}

// Minutes are not padded, seconds are: 75 s is 1 * 60 + 15. Fractions are rounded with halves
// going to the even second, so 2.5 shows 2 but 3.5 shows 4.
TEST(LevelTimerText, ShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{75, "1:15"}, {9, "0:09"}, {60, "1:00"}, {0, "0:00"}, {600, "10:00"}, {2.5f, "0:02"}, {3.5f, "0:04"}};
    for (const Case& c : cases) EXPECT_EQ(LevelTimer::FormatTime(c.seconds), c.text) << c.seconds;
}

namespace {

std::vector<LevelData> Levels(int count) {
    std::vector<LevelData> levels(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) levels[static_cast<std::size_t>(i)].name = "level" + std::to_string(i);
    return levels;
}

// Finds the index from the address, so d must be an element of this very vector. It works because
// GetLevelData returns a reference into the provider's own list; a copy would give a meaningless
// number.
int IndexOf(const std::vector<LevelData>& levels, const LevelData& d) { return static_cast<int>(&d - levels.data()); }

}  // namespace

TEST(LevelDataProvider, PlaysTheDesignedLevelsInOrderThenRandomOnesNeverTwiceInARow) {
    Engine engine(EngineConfig{.seed = 7});
    LevelDataProvider& provider = engine.ActiveScene().CreateGameObject("Levels").AddComponent<LevelDataProvider>();
    provider.SetLevels(Levels(5));
    // Bound by reference, since IndexOf needs the provider's storage.
    const auto& levels = provider.Levels();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(IndexOf(levels, provider.GetLevelData(i)), i);

    // The first random pick of a run is never entry 0; each pick avoids the one before.
    int previous = IndexOf(levels, provider.GetLevelData(5));
    EXPECT_NE(previous, 0);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // The indices cycle through 6, 7 and 8, all past the five designed levels. A request there
        // makes a new pick, so asking again for an index may return another level; a caller that
        // needs the same level twice has to keep the result.
        const int pick = IndexOf(levels, provider.GetLevelData(6 + i % 3));
        EXPECT_NE(pick, previous);
        seen.insert(pick);
        previous = pick;
    }
    // Entry 0 is excluded only from the first random pick, so it must turn up among these 200 as
    // well.
    EXPECT_EQ(seen.size(), 5u) << "past the end every designed level comes up again";
}

TEST(LevelDataProvider, OneLevelServesEveryIndexAndAFixedIndexServesAll) {
    Engine engine;
    LevelDataProvider& single = engine.ActiveScene().CreateGameObject("One").AddComponent<LevelDataProvider>();
    single.SetLevels(Levels(1));
    // With a single level the rule against repeats cannot be met, so entry 0 is returned again for
    // indices past the end too.
    for (int i : {0, 1, 2, 50}) EXPECT_EQ(IndexOf(single.Levels(), single.GetLevelData(i)), 0);

    LevelDataProvider& fixed = engine.ActiveScene().CreateGameObject("Fixed").AddComponent<LevelDataProvider>();
    fixed.SetLevels(Levels(5));
    fixed.SetFixedLevelIndex(2);
    // The fixed index wins over the requested one, both inside the list (0, 1, 4) and past its end
    // (9).
    for (int i : {0, 1, 4, 9}) EXPECT_EQ(IndexOf(fixed.Levels(), fixed.GetLevelData(i)), 2);
}

TEST(LevelLoader, TwoLoadsInOneFrameLeaveOneScenery) {
    Engine engine;
    platform::GameObject& container = engine.ActiveScene().CreateGameObject("Level Container");
    // Moved away from the origin so that the checks can tell local from world: the scenery lands
    // at local zero, which is x = 3 in the world.
    container.GetTransform().SetPosition({3, 0, 0});
    LevelLoader& loader = engine.ActiveScene().CreateGameObject("Loader").AddComponent<LevelLoader>();
    loader.SetLevelContainer(&container.GetTransform());
    const platform::Prefab scenery("Park", [](platform::GameObject&) {});

    EXPECT_EQ(loader.LoadLevel(platform::Prefab{}), nullptr) << "an empty template makes no scenery";
    platform::Transform* first = loader.LoadLevel(scenery);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(first->GetPosition(), glm::vec3(3, 0, 0));
    engine.RunFrame();

    // Load, load again within the same frame: unload, create, unload, create.
    loader.UnloadCurrentLevel();
    loader.LoadLevel(scenery);
    loader.UnloadCurrentLevel();
    platform::Transform* last = loader.LoadLevel(scenery);
    // The children are counted after a frame, when the unloaded sceneries are gone. By then first
    // no longer points to a living object, so only last is compared.
    engine.RunFrame();
    // Stops the test if the count is wrong, before child 0 is read.
    ASSERT_EQ(container.GetTransform().ChildCount(), 1);
    EXPECT_EQ(container.GetTransform().GetChild(0), last);
}
