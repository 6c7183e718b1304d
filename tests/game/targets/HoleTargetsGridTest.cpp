// Grid layout, blocks, the first rows' rule, borders, the living list, and the
// optimizer's screen bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/flow/LevelData.h"
#include "game/targets/HoleTargetsCountOptimizer.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/Camera.h"
#include "game/targets/TinyTargetFixture.h"

using namespace platform;

namespace {

// The count is per side of the square block, so a block holds count squared targets: 1 gives one,
// 2 gives four, and 0 leaves the cell empty.
HoleTargetParameters Block(int points, int count) { return HoleTargetParameters{points, 1.0f, count, {nullptr, nullptr}}; }

// The same figure fills both template slots, so whichever one is drawn cannot affect positions or
// counts. The order of the blocks matters: the first one is what the leading rows receive.
LevelData Level(float cell, int rows, int columns, std::vector<HoleTargetParameters> blocks) {
    LevelData level;
    level.targetTemplates = {tiny::TargetPrefab(), tiny::TargetPrefab()};
    level.targtsParameters = std::move(blocks);
    level.gridElementSize = cell;
    level.rowsCount = rows;
    level.columnsCount = columns;
    return level;
}

class HoleTargetsGridTest : public ::testing::Test {
protected:
    // A fixed seed keeps the random draws repeatable from run to run.
    HoleTargetsGridTest() : engine(EngineConfig{.seed = 11}) {
        grid = &engine.CreateGameObject("Grid").AddComponent<HoleTargetsGrid>();
    }
    // Keeps the order of the target list, which the block test relies on when it compares by
    // index.
    std::vector<glm::vec3> Positions() const {
        std::vector<glm::vec3> out;
        for (const auto& t : grid->Targets()) out.push_back(t->GetTransform().GetPosition());
        return out;
    }
    Engine engine;
    // Not owned here: the grid lives in the engine's scene and goes with it.
    HoleTargetsGrid* grid;
};

TEST_F(HoleTargetsGridTest, CellsAreCentredOnTheGridRowsAlongZColumnsAlongX) {
    // Centres lie 2 apart and balance around the grid's position: four columns reach (4 - 1) * 2 /
    // 2 = 3 to each side, three rows reach 2.
    grid->Generate(Level(2.0f, 3, 4, {Block(1, 1)}));
    const auto& cells = grid->GridElements();
    ASSERT_EQ(cells.size(), 3u);
    const float xs[] = {-3, -1, 1, 3};
    const float zs[] = {-2, 0, 2};
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(cells[std::size_t(r)].size(), 4u);
        for (int c = 0; c < 4; ++c) {
            glm::vec3 p = cells[std::size_t(r)][std::size_t(c)]->GetTransform().GetPosition();
            EXPECT_FLOAT_EQ(p.x, xs[c]);
            EXPECT_FLOAT_EQ(p.z, zs[r]);
            EXPECT_EQ(cells[std::size_t(r)][std::size_t(c)]->GetName(), "Grid Element");
        }
    }
    EXPECT_EQ(grid->Targets().size(), 12u);
    // Borders: 4 beyond the outermost targets.
    EXPECT_FLOAT_EQ(grid->GridHorizontalBorders().min, -7.0f);
    EXPECT_FLOAT_EQ(grid->GridHorizontalBorders().max, 7.0f);
    EXPECT_FLOAT_EQ(grid->GridVerticalBorders().min, -6.0f);
    EXPECT_FLOAT_EQ(grid->GridVerticalBorders().max, 6.0f);
    EXPECT_EQ(grid->TargetsPointsSum(), 12);
}

TEST_F(HoleTargetsGridTest, ABlockOfTwoHoldsFourTargetsHalfAUnitFromTheCellCentre) {
    // Moved off the origin before generating, so the expected positions prove that the layout
    // follows the grid's own position.
    grid->GetTransform().SetPosition({10, 0, 20});
    grid->Generate(Level(2.0f, 1, 1, {HoleTargetParameters{5, 0.5f, 2, {nullptr, nullptr}}}));
    std::vector<glm::vec3> p = Positions();
    ASSERT_EQ(p.size(), 4u);
    // Block rows along z, within a row along x.
    const glm::vec3 expected[] = {{9.5f, 0, 19.5f}, {10.5f, 0, 19.5f}, {9.5f, 0, 20.5f}, {10.5f, 0, 20.5f}};
    // Exact comparison works because halves such as 9.5 and 20.5 have exact float values.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[std::size_t(i)], expected[i]) << i;
    EXPECT_EQ(grid->Targets()[0]->Points(), 5);
    EXPECT_EQ(grid->Targets()[0]->GetTransform().GetLocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(grid->Targets()[0]->GetTransform().GetParent(), nullptr);  // at the scene's top level
    // Measured from the outermost target, not from the cell's centre: 19.5 - 4 = 15.5, where the
    // centre would give 16.
    EXPECT_FLOAT_EQ(grid->GridVerticalBorders().min, 19.5f - 4.0f);
    EXPECT_FLOAT_EQ(grid->GridVerticalBorders().max, 20.5f + 4.0f);
}

TEST_F(HoleTargetsGridTest, TheFirstTenthOfTheRowsAlwaysHoldsTheFirstKindOfBlock) {
    // Entry 0 fills its cell, entry 1 leaves it empty: rows 0 and 1 (ratios 0
    // and 0.1) are always full, later rows are a random mix.
    std::set<int> fullRows;
    // Gathered over all seeds, because a single draw may fill a later row by chance.
    std::set<int> emptyLaterRows;
    for (int seed = 0; seed < 8; ++seed) {
        // A new seed each round gives another mix of blocks, still the same on every run.
        engine.GetRandom().SetSeed(static_cast<std::uint64_t>(seed));
        grid->Generate(Level(2.0f, 11, 6, {Block(1, 1), Block(1, 0)}));
        int perRow[11] = {};
        // Eleven rows 2 apart run from z = -10 to 10, so z = -10 maps to row 0 and z = -8 to row
        // 1. Rounding absorbs small float errors in the position.
        for (const glm::vec3& p : Positions()) perRow[int(std::lround((p.z + 10.0f) / 2.0f))]++;
        EXPECT_EQ(perRow[0], 6);
        EXPECT_EQ(perRow[1], 6);
        for (int r = 2; r < 11; ++r) {
            // Fewer than six targets proves that at least one cell of the row drew the empty
            // block.
            if (perRow[r] < 6) emptyLaterRows.insert(r);
        }
        engine.RunFrame();  // the old targets go at the end of the frame
    }
    // Row 2, at ratio 0.2, is the first one free to have gaps, so a gap there shows that the rule
    // does not reach too far.
    EXPECT_TRUE(emptyLaterRows.count(2));
    EXPECT_GE(emptyLaterRows.size(), 5u);
}

TEST_F(HoleTargetsGridTest, ASingleRowUsesTheFirstKind) {
    // With one row, a ratio of row over rows minus one would be 0 / 0. The row must still count as
    // the first: five blocks of 3 points make 15, and any empty block would lower both numbers.
    grid->Generate(Level(2.0f, 1, 5, {Block(3, 1), Block(1, 0)}));
    EXPECT_EQ(grid->Targets().size(), 5u);
    EXPECT_EQ(grid->TargetsPointsSum(), 15);
}

TEST_F(HoleTargetsGridTest, ADestroyedTargetLeavesTheListAndANewLevelReplacesEverything) {
    grid->Generate(Level(2.0f, 2, 2, {Block(10, 1)}));
    ASSERT_EQ(grid->TargetsPointsSum(), 40);
    Ref<HoleTarget> first = grid->Targets()[0];
    Destroy(first->GetGameObject());
    // The destruction takes effect within this frame, so the list and the sum are read only
    // afterwards.
    engine.RunFrame();
    EXPECT_EQ(grid->Targets().size(), 3u);
    EXPECT_EQ(grid->TargetsPointsSum(), 30);
    const auto before = grid->GridHorizontalBorders();
    EXPECT_EQ(grid->GridHorizontalBorders(), before);  // fixed for the level

    // A copy, so the old references can still be tested after Generate has replaced the grid's own
    // list.
    std::vector<Ref<HoleTarget>> old = grid->Targets();
    grid->Generate(Level(2.0f, 1, 1, {Block(7, 1)}));
    EXPECT_EQ(grid->Targets().size(), 1u);
    EXPECT_EQ(grid->TargetsPointsSum(), 7);
    engine.RunFrame();
    for (const auto& t : old) EXPECT_FALSE(t);
    EXPECT_EQ(grid->GridElements().size(), 1u);
    // Read after a frame, since the old cells, unlike the old targets, stay until the frame's end.
    EXPECT_EQ(grid->GetTransform().ChildCount(), 1);  // the old cells are gone
}

// A level replayed or replaced within one frame: the old crowd is gone
// before the new one is built, so the two never stand side by side in memory.
TEST_F(HoleTargetsGridTest, ANewLevelsCrowdNeverStandsBesideTheOldOne) {
    const LevelData level = Level(2.0f, 4, 4, {Block(1, 2)});
    grid->Generate(level);
    engine.RunFrame();
    // Counted after a full frame, so the baseline holds no object that is still waiting to be
    // destroyed.
    const std::size_t oneLevel = engine.ActiveScene().ObjectCount();
    std::vector<Ref<HoleTarget>> old = grid->Targets();
    // 4 x 4 cells with 2 x 2 targets each.
    ASSERT_EQ(old.size(), 64u);

    grid->Generate(level);
    for (const auto& t : old) EXPECT_FALSE(t) << "still there while the new crowd is built";
    EXPECT_EQ(grid->Targets().size(), 64u);
    // The allowance of 16 is the 4 x 4 old cells. One old target left over would already exceed
    // it.
    EXPECT_LE(engine.ActiveScene().ObjectCount(), oneLevel + 16) << "only the old cells wait for the frame's end";
    engine.RunFrame();
    EXPECT_EQ(engine.ActiveScene().ObjectCount(), oneLevel);
}

// Memory kept for reuse goes back once per load, after the new crowd is
// built in the old one's room and its first frames have run: given back
// before, it would only be faulted in again by the new crowd, and in the
// loading frame it made a long frame longer. A load before then waits anew.
TEST_F(HoleTargetsGridTest, ALoadReleasesMemorySoonAfterTheNewCrowdIsBuilt) {
    struct Probe final : EngineSystem {
        std::vector<std::size_t> figuresAlive;
        void OnReleaseMemory() override {
            figuresAlive.push_back(Engine::Current().FindObjectsOfType<HoleTarget>().size());
        }
    };
    auto& probe = static_cast<Probe&>(engine.AddSystem(std::make_unique<Probe>()));
    const LevelData level = Level(2.0f, 2, 2, {Block(1, 2)});
    grid->Generate(level);
    engine.RunFrames(HoleTargetsGrid::ReleaseMemoryAfterFrames - 1);
    EXPECT_TRUE(probe.figuresAlive.empty()) << "not in the loading frame";
    grid->Generate(level);
    engine.RunFrames(HoleTargetsGrid::ReleaseMemoryAfterFrames - 1);
    EXPECT_TRUE(probe.figuresAlive.empty());
    engine.RunFrames(1);
    EXPECT_EQ(probe.figuresAlive, (std::vector<std::size_t>{16}));
    engine.RunFrames(HoleTargetsGrid::ReleaseMemoryAfterFrames);
    EXPECT_EQ(probe.figuresAlive.size(), 1u);
}

TEST_F(HoleTargetsGridTest, ADrawThatPlacesNobodyStillGivesBordersFromTheCells) {
    grid->Generate(Level(2.0f, 2, 3, {Block(1, 0)}));
    EXPECT_TRUE(grid->Targets().empty());
    // Without targets the outermost cell centres take their place: three columns reach 2 to each
    // side and two rows reach 1, then the usual 4 is added.
    EXPECT_FLOAT_EQ(grid->GridHorizontalBorders().min, -2.0f - 4.0f);
    EXPECT_FLOAT_EQ(grid->GridHorizontalBorders().max, 2.0f + 4.0f);
    EXPECT_FLOAT_EQ(grid->GridVerticalBorders().min, -1.0f - 4.0f);
    EXPECT_FLOAT_EQ(grid->GridVerticalBorders().max, 1.0f + 4.0f);
    // The hole starts at a defined place.
    tiny::HoleParts hole = tiny::MakeHole(engine, {3, 0, 3});
    hole.hole->Init();
    // Init moves the hole from where it was made to the middle of the horizontal borders and 2
    // inside the lower vertical one: -5 + 2 = -3.
    EXPECT_EQ(hole.hole->Position(), glm::vec3(0.0f, 0.0f, -5.0f + 2.0f));
}

TEST(HoleTargetsCountOptimizer, TheScreenReachesThreeHundredFiftyPixelsBeyondEveryEdge) {
    struct Case {
        glm::vec3 p;
        bool visible;
    };
    // The margin is inclusive: -350 still counts as on screen, -350.1 does not.
    const Case cases[] = {
        {{-350.0f, 10, 0}, true},   {{-350.1f, 10, 0}, false}, {{1080 + 350.0f, 10, 0}, true},
        {{1080 + 350.1f, 10, 0}, false}, {{10, -350.0f, 0}, true}, {{10, -350.1f, 0}, false},
        {{10, 1920 + 350.0f, 0}, true},  {{10, 1920 + 350.5f, 0}, false}, {{500, 900, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoleTargetsCountOptimizer::IsOnScreen(c.p, 1080, 1920), c.visible) << c.p.x << "," << c.p.y;
    }
}

TEST_F(HoleTargetsGridTest, TheOptimizerHidesFarTargetsAtItsIntervalAndShowsThemAgain) {
    GameObject& cam = engine.CreateGameObject("Camera");
    cam.AddComponent<Camera>();
    // Aimed at the origin, where the only target of a one-cell grid stands.
    cam.GetTransform().SetPosition({0, 11, -10});
    cam.GetTransform().LookAt({0, 0, 0});
    grid->Generate(Level(2.0f, 1, 1, {Block(1, 1)}));
    HoleTarget& seen = *grid->Targets()[0];
    auto& optimizer = engine.CreateGameObject("Optimizer").AddComponent<HoleTargetsCountOptimizer>();
    // Half a second is 30 frames at 60 a second. The 10 frames after the move stay below that, and
    // 25 more make 35, which passes it.
    optimizer.SetIterationsInterval(0.5f);
    engine.RunFrame();
    EXPECT_TRUE(seen.IsVisible());
    seen.GetTransform().SetPosition({500, 0, 0});
    engine.RunFrames(10);
    EXPECT_TRUE(seen.IsVisible());  // not before the interval
    engine.RunFrames(25);
    EXPECT_FALSE(seen.IsVisible());
    EXPECT_TRUE(seen.GetGameObject().IsActiveInHierarchy());
    seen.GetTransform().SetPosition({0, 0, 0});
    // One frame more than the interval, so a check falls within the run wherever the cycle stood.
    engine.RunFrames(31);
    EXPECT_TRUE(seen.IsVisible());
}

}  // namespace
