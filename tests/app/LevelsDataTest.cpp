// Reading the designed levels: the real files, a small fixture read field by
// field, and bad files, each stopped with one line naming file and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/LevelsData.h"
#include "app/prefabs/Props.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"

namespace {

namespace fs = std::filesystem;
using platform::GameObject;
using platform::Prefab;

// GOBBLE_FIXTURES_DIR must be defined by the build. The tests only read from this folder; those
// that need faulty files change a copy of it.
const fs::path Fixtures = fs::path(GOBBLE_FIXTURES_DIR) / "levels";


// Stands in for the game's template lookup and knows one name, "figure". Any other name gets an
// empty Prefab, which the loader must report as an unknown template. When `asked` is given, each
// name is appended in the order the loader asks, so the vector must outlive the returned lookup.
TargetTemplateLookup Templates(std::vector<std::string>* asked = nullptr) {
    return [asked](const std::string& name) {
        if (asked) asked->push_back(name);
        return name == "figure" ? Prefab("figure", [](GameObject&) {}) : Prefab();
    };
}

// The goal as the game derives it: winPercent of the points, halves to even,
// down to a multiple of 10.
int Goal(int winPercent, long points) {
    // The rounding comes first and the cut to a multiple of 10 second, by whole-number division.
    // 75% of 130 is 97.5, which lrint takes to 98 in the default rounding mode, and the goal is
    // 90. 5% of 18 is 0.9, rounded to 1, and the goal is 0.
    return static_cast<int>(std::lrint(static_cast<float>(winPercent) / 100.0f * static_cast<float>(points)) / 10 * 10);
}

// Works out each level's expected crowd and points from its data alone, without running the grid,
// then checks limits per level and the rise of the goals across levels. The stub lookup knows only
// "figure", so a shipped level that names another template fails here.
TEST(LevelsDataTest, RealLevelsLoadAndCurveFromEasyToHard) {
    std::vector<LevelData> levels = LoadLevelsData(platform::Assets::Path("levels/levels.json"), Templates());
    // Fatal, because the comparison at the end needs full stretches of six: 30 levels give five of
    // them and so four comparisons.
    ASSERT_GE(levels.size(), 30u);
    // The ask (the points goal) climbs with breathers and sparse levels between:
    // every stretch of six levels asks more on average than the stretch before.
    std::vector<int> goals;
    // One engine serves all the levels. The checks below search under each scenery's own root, so
    // props built for earlier levels are not counted again.
    platform::Engine engine;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = levels[i];
        SCOPED_TRACE(level.name);
        // The figures and points the grid places on average (entry 0 fills
        // the first row, a random entry every other).
        double figures = 0, points = 0;
        for (int r = 0; r < level.rowsCount; ++r) {
            // The test for rowsCount 1 avoids a division by zero. The share of 0.1 can cover more
            // than row 0: with 10 rows, row 1 is at 1/9 and gets a random entry, but with 11 rows
            // it is at exactly 0.1 and entry 0 fills it too.
            const bool first = level.rowsCount == 1 || static_cast<float>(r) / (level.rowsCount - 1) <= 0.1f;
            double f = 0, p = 0;
            for (std::size_t k = 0; k < (first ? 1 : level.targtsParameters.size()); ++k) {
                const auto& b = level.targtsParameters[k];
                // countOnGrid is the side of a square block, so an entry with 2 puts 4 figures in
                // a cell, and its points count once per figure.
                f += b.countOnGrid * b.countOnGrid;
                p += b.countOnGrid * b.countOnGrid * b.points;
            }
            // A random entry is taken as equally likely to be any in the list, so the sums are
            // divided by its length. With 3 columns and entries of 4 and 1 figures, a first row
            // counts 3 * 4 = 12 figures and a later one 3 * 5 / 2 = 7.5.
            const double n = first ? 1.0 : static_cast<double>(level.targtsParameters.size());
            figures += level.columnsCount * f / n;
            points += level.columnsCount * p / n;
        }
        // The opening level has tighter limits than the rest: a small expected crowd and at least
        // a minute to play.
        if (i == 0) {
            EXPECT_LE(figures, 120);
            EXPECT_GE(level.time, 60);
        }
        // A crowd the frame rate keeps up with on a phone.
        EXPECT_LE(figures, 1500);
        // The expected points may have a fraction, which the cast to long drops before the
        // percentage is taken: 22.5 points count as 22, and at 80% that is 17.6, rounded to 18 and
        // cut to a goal of 10.
        const int goal = Goal(level.winPercent, static_cast<long>(points));
        // A rounded share below 10 is cut to 0, so this also catches a level with too few points
        // for its winPercent.
        EXPECT_GT(goal, 0);
        goals.push_back(goal);
        // The loader accepts a level without scenery, as the fixture test shows, but a shipped
        // level must have one. Fatal, since the next step instantiates it.
        ASSERT_TRUE(level.levelTemplate);
        // The scenery builds, every prop on the Prop layer.
        GameObject& scenery = engine.Instantiate(level.levelTemplate);
        // Counts box colliders in the whole tree under the scenery, not its direct children.
        auto boxes = scenery.GetComponentsInChildren<platform::BoxCollider>();
        EXPECT_GE(boxes.size(), 10u);
        for (auto* box : boxes) EXPECT_EQ(box->GetGameObject().GetLayer(), platform::LayerMask::NameToLayer("Prop"));
    }
    // Mean goal of the six levels starting at `from`. It does not check the range itself: the
    // caller must keep from + 6 within goals.size().
    auto stretch = [&](std::size_t from) {
        double sum = 0;
        for (std::size_t i = from; i < from + 6; ++i) sum += goals[i];
        return sum / 6;
    };
    // Stretches do not overlap: levels 7 to 12 are held against 1 to 6, then 13 to 18 against 7 to
    // 12. Levels left over after the last full six are not compared, and a single level may ask
    // less than the one before it as long as its stretch's mean rises.
    for (std::size_t from = 6; from + 6 <= goals.size(); from += 6)
        EXPECT_GT(stretch(from), stretch(from - 6)) << "levels " << from + 1 << " to " << from + 6;
}

// The expected values mirror the fixture files, and the error cases further down build on the same
// files, so a change to a fixture has to be followed through in both places.
TEST(LevelsDataTest, FixtureReadsIntoLevelData) {
    std::vector<std::string> asked;
    std::vector<LevelData> levels = LoadLevelsData(Fixtures / "levels.json", Templates(&asked));
    ASSERT_EQ(levels.size(), 2u);
    // Two names come from the first level and one from the second. A repeated name is looked up
    // again for each place it is listed, and the levels are read in the order of levels.json.
    EXPECT_EQ(asked, (std::vector<std::string>{"figure", "figure", "figure"}));

    const LevelData& small = levels[0];
    // Only a part of the name is checked, so it may hold more than the file name.
    EXPECT_NE(small.name.find("small.json"), std::string::npos);
    EXPECT_EQ(small.title, "Small");
    ASSERT_TRUE(small.groundColor);
    // Colour channels are the hex bytes divided by 255, with no gamma conversion: 0xf4 is 244, so
    // about 0.957.
    EXPECT_FLOAT_EQ(small.groundColor->r, 0xf4 / 255.0f);
    EXPECT_FLOAT_EQ(small.groundColor->b, 0xc1 / 255.0f);
    EXPECT_EQ(small.light, LevelLight::Dusk);
    ASSERT_EQ(small.targetTemplates.size(), 2u);
    EXPECT_EQ(small.targetTemplates[0].name, "figure");
    ASSERT_EQ(small.targtsParameters.size(), 2u);
    const HoleTargetParameters& a = small.targtsParameters[0];
    const HoleTargetParameters& b = small.targtsParameters[1];
    EXPECT_EQ(a.points, 1);
    EXPECT_FLOAT_EQ(a.size, 0.9f);
    EXPECT_EQ(a.countOnGrid, 2);
    EXPECT_EQ(b.points, 3);
    EXPECT_EQ(b.countOnGrid, 1);
    // One material for each target template: the block has two because the level lists two
    // templates. A differing count is an error, tested below.
    ASSERT_EQ(a.materials.size(), 2u);
    EXPECT_FLOAT_EQ(a.materials[0]->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(a.materials[0]->GetColor().g, 0x88 / 255.0f);
    EXPECT_FLOAT_EQ(a.materials[1]->GetColor().b, 1.0f);
    // One material per colour, whatever its spelling, so the figures batch.
    EXPECT_EQ(a.materials[0], b.materials[0]);
    EXPECT_NE(a.materials[1], b.materials[1]);
    EXPECT_FLOAT_EQ(small.gridElementSize, 4.0f);
    EXPECT_EQ(small.rowsCount, 2);
    EXPECT_EQ(small.columnsCount, 3);
    EXPECT_EQ(small.winPercent, 80);
    EXPECT_EQ(small.time, 45);

    // The scenery: a lamp, a turned car, and a row of four fences.
    platform::Engine engine;
    GameObject& scenery = engine.Instantiate(small.levelTemplate);
    platform::Transform& t = scenery.GetTransform();
    // The file has three prop entries, but the row is spread into its four fences directly under
    // the root, giving 1 + 1 + 4 children in file order. Fatal, because the GetChild calls below
    // reach index 5.
    ASSERT_EQ(t.ChildCount(), 6);
    EXPECT_EQ(t.GetChild(0)->GetGameObject().GetName(), "lamp");
    const platform::Transform& car = *t.GetChild(1);
    EXPECT_NEAR(car.GetPosition().x, 9.0f, 1e-5f);
    // The turn is in degrees about the vertical axis.
    EXPECT_NEAR(car.GetLocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(car.GetLocalScale().x, 1.5f, 1e-6f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = t.GetChild(2 + i)->GetPosition();
        // Both ends of a row hold a prop, so 4 fences over the 12 units from -6 to 6 stand 12 / 3
        // = 4 apart: at -6, -2, 2 and 6.
        EXPECT_NEAR(p.x, -6.0f + 4.0f * i, 1e-5f);
        EXPECT_NEAR(p.z, 6.0f, 1e-5f);
    }

    // No scenery when the file has none; no title, ground colour of its own or light.
    EXPECT_FALSE(levels[1].levelTemplate);
    EXPECT_EQ(levels[1].rowsCount, 1);
    EXPECT_EQ(levels[1].title, "");
    EXPECT_FALSE(levels[1].groundColor);
    // Day is what a level gets when its file names no light.
    EXPECT_EQ(levels[1].light, LevelLight::Day);
}

// A copy of the fixture folder with one file changed.
class LevelsDataErrors : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running side by side out of each
    // other's files. Clearing the folder first removes what an interrupted run with the same id
    // may have left, which would make the plain copies below fail on existing files.
    LevelsDataErrors() {
        dir = fs::temp_directory_path() / ("levels_errors_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(Fixtures)) fs::copy(entry.path(), dir / entry.path().filename());
    }
    ~LevelsDataErrors() override { fs::remove_all(dir); }
    // Throws on malformed JSON, so it is meant for the intact fixtures.
    static nlohmann::json Read(const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
    // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
    // text is on disk before the loader opens it.
    void Write(const std::string& file, const nlohmann::json& value) { std::ofstream(dir / file) << value.dump(1); }
    fs::path dir;
};

// Every case starts from intact fixtures, edits one file in memory, writes it into the copied
// folder and loads the lot. To add a case, make sure its edit breaks no other rule that the loader
// might report first.
TEST_F(LevelsDataErrors, EachFaultStopsWithOneLineNamingFileAndField) {
    using nlohmann::json;
    struct Case {
        const char* file;
        // A std::function rather than a plain function pointer, because some of the edits capture
        // `prop`.
        std::function<void(json&)> edit;
        const char* expected;  // "<file>: <field>: " at least
    };
    // The first prop is the lamp. The explicit json& return type matters: a deduced one would
    // return a copy, and the edits would never reach the file.
    auto prop = [](json& l) -> json& { return l["levelTemplate"]["props"][0]; };
    const Case cases[] = {
        {"levels.json", [](json& l) { l["levels"] = json::array(); }, "levels.json: levels: is empty"},
        {"levels.json", [](json& l) { l["levels"][1] = "missing.json"; }, "missing.json: is missing"},
        {"levels.json", [](json& l) { l["levels"][0] = "../small.json"; }, "levels.json: levels[0]: must name a file"},
        {"levels.json", [](json& l) { l["level"] = 1; }, "levels.json: level: is not a known field"},
        {"small.json", [](json& l) { l["rowCount"] = 2; }, "small.json: rowCount: is not a known field"},
        {"small.json", [](json& l) { l.erase("time"); }, "small.json: time: is missing"},
        {"small.json", [](json& l) { l["time"] = 4; }, "small.json: time: must be from 5 to 600, not 4"},
        {"small.json", [](json& l) { l["time"] = 601; }, "small.json: time: must be from 5 to 600, not 601"},
        {"small.json", [](json& l) { l["time"] = 30.5; }, "small.json: time: must be a whole number"},
        {"small.json", [](json& l) { l["winPercent"] = 0; }, "small.json: winPercent: must be from 1 to 100"},
        {"small.json", [](json& l) { l["winPercent"] = 101; }, "small.json: winPercent: must be from 1 to 100"},
        {"small.json", [](json& l) { l["rowsCount"] = 0; }, "small.json: rowsCount: must be from 1 to 64, not 0"},
        {"small.json", [](json& l) { l["columnsCount"] = 65; }, "small.json: columnsCount: must be from 1 to 64, not 65"},
        {"small.json", [](json& l) { l["gridElementSize"] = 0; },
         "small.json: gridElementSize: must be from 1 to 20, not 0"},
        {"small.json", [](json& l) { l["gridElementSize"] = 20.5; },
         "small.json: gridElementSize: must be from 1 to 20, not 20.5"},
        {"small.json", [](json& l) { l["targetTemplates"] = json::array(); }, "small.json: targetTemplates: is empty"},
        {"small.json", [](json& l) { l["targetTemplates"] = json::array(); for (int i = 0; i < 17; ++i) l["targetTemplates"].push_back("figure"); },
         "small.json: targetTemplates: has 17 templates; at most 16"},
        {"small.json", [](json& l) { l["targetTemplates"][1] = "figur"; },
         "small.json: targetTemplates[1]: no target template is named \"figur\""},
        {"small.json", [](json& l) { l["targtsParameters"] = json::array(); }, "small.json: targtsParameters: is empty"},
        {"small.json", [](json& l) { for (int i = 0; i < 63; ++i) l["targtsParameters"].push_back(l["targtsParameters"][0]); },
         "small.json: targtsParameters: has 65 blocks; at most 64"},
        {"small.json", [](json& l) { l["targtsParameters"][1]["materials"].erase(1); },
         "small.json: targtsParameters[1].materials: has 1 colours for 2 target templates"},
        {"small.json", [](json& l) { l["targtsParameters"][0]["materials"][1] = "blue"; },
         "small.json: targtsParameters[0].materials[1]: must be a colour"},
        {"small.json", [](json& l) { l["targtsParameters"][0]["colour"] = "#ffffff"; },
         "small.json: targtsParameters[0].colour: is not a known field"},
        {"small.json", [](json& l) { l["targtsParameters"][1]["size"] = 0; },
         "small.json: targtsParameters[1].size: must be from 0.25 to 4, not 0"},
        {"small.json", [](json& l) { l["targtsParameters"][1]["size"] = 4.5; },
         "small.json: targtsParameters[1].size: must be from 0.25 to 4, not 4.5"},
        {"small.json", [](json& l) { l["targtsParameters"][0]["points"] = -1; },
         "small.json: targtsParameters[0].points: must be from 0 to 1000, not -1"},
        // A sum past the score's range once won a level with one figure.
        {"small.json", [](json& l) { l["targtsParameters"][0]["points"] = 2147483647; },
         "small.json: targtsParameters[0].points: must be from 0 to 1000, not 2147483647"},
        {"small.json", [](json& l) { l["targtsParameters"][1]["countOnGrid"] = -2; },
         "small.json: targtsParameters[1].countOnGrid: must be from 0 to 20, not -2"},
        {"small.json",
         [](json& l) {
             // Both entries have to be 0 to reach this rule, as its message speaks of no entry at
             // all having figures.
             l["targtsParameters"][0]["countOnGrid"] = 0;
             l["targtsParameters"][1]["countOnGrid"] = 0;
         },
         "small.json: targtsParameters: no entry has countOnGrid 1 or more"},
        // Figures 0.5 apart, 0.558 wide at size 0.9: they would stand in one another.
        {"small.json", [](json& l) { l["targtsParameters"][0]["countOnGrid"] = 8; },
         "small.json: targtsParameters[0].countOnGrid: 8 figures a side in a cell of 4 stand 0.5 apart, closer than "
         "their width (0.558 at size 0.9)"},
        {"bare.json", [](json& l) { l["targtsParameters"][0]["countOnGrid"] = 0; },
         "bare.json: targtsParameters: entry 0 fills every cell"},
        {"bare.json", [](json& l) { l["rowsCount"] = 40; l["columnsCount"] = 40; },
         "bare.json: targtsParameters: the grid could hold 14400 figures"},
        // 9 figures worth 2: 5% is 0.9 points, a goal of 0.
        {"bare.json", [](json& l) { l["winPercent"] = 5; }, "bare.json: winPercent: 5% of the fewest points"},
        {"small.json", [&](json& l) { prop(l)["kind"] = "lamppost"; },
         "small.json: levelTemplate.props[0].kind: \"lamppost\" is not a prop"},
        {"small.json", [&](json& l) { prop(l)["at"] = json::array({1}); },
         "small.json: levelTemplate.props[0].at: must be two numbers"},
        {"small.json", [&](json& l) { prop(l)["at"] = json::array({1, "2"}); },
         "small.json: levelTemplate.props[0].at[1]: must be a finite number"},
        {"small.json", [&](json& l) { prop(l)["at"] = json::array({1001, 2}); },
         "small.json: levelTemplate.props[0].at[0]: must be from -1000 to 1000, not 1001"},
        {"small.json", [&](json& l) { prop(l)["scale"] = 0; },
         "small.json: levelTemplate.props[0].scale: must be from 0.25 to 4, not 0"},
        // Ten rows of 200 far from the grid, after the six props there are.
        {"small.json",
         [](json& l) {
             // The new rows become props[3] to props[12]. Nine of them bring the total to 6 + 1800
             // = 1806, still allowed, and the tenth takes it to 2006, so the error names index 12.
             // Starting at x 500 keeps them clear of the figures, whose own rule would otherwise
             // come into play.
             for (int i = 0; i < 10; ++i)
                 l["levelTemplate"]["props"].push_back(
                     {{"kind", "lamp"}, {"at", {500, i}}, {"to", {900, i}}, {"count", 200}});
         },
         "small.json: levelTemplate.props[12]: brings the scenery to 2006 props; a level holds at most 2000"},
        {"small.json", [&](json& l) { prop(l)["color"] = "#12345"; },
         "small.json: levelTemplate.props[0].color: must be a colour"},
        {"small.json", [&](json& l) { prop(l)["size"] = 2; }, "small.json: levelTemplate.props[0].size: is not a known"},
        {"small.json", [&](json& l) { prop(l)["to"] = json::array({1, 1}); },
         "small.json: levelTemplate.props[0].count: is missing"},
        {"small.json", [](json& l) { l["levelTemplate"]["props"][2]["count"] = 1; },
         "small.json: levelTemplate.props[2].count: must be from 2 to 200, not 1"},
        // On the figures: in the middle of a block, at the edge of the grid,
        // and a car that only reaches them once turned across.
        {"small.json", [&](json& l) { prop(l)["at"] = json::array({0, 2}); },
         "small.json: levelTemplate.props[0]: the lamp at (0, 2) stands where figures stand (row 1, column 1)"},
        {"small.json", [&](json& l) { prop(l)["at"] = json::array({-5.3, -3.3}); },
         "small.json: levelTemplate.props[0]: the lamp at (-5.3, -3.3) stands where figures stand (row 0, column 0)"},
        {"small.json", [](json& l) { l["levelTemplate"]["props"][1]["at"] = json::array({7.5, 0}); },
         "small.json: levelTemplate.props[1]: the car at (7.5, 0) stands where figures stand (row 0, column 2)"},
        // A long car two cells beyond the grid, its bonnet over the last row.
        {"small.json",
         [](json& l) {
             // The fixture's car is turned 90 degrees at scale 1.5. Turn 0 lays its length along
             // z, and scale 4 stretches it across the gap between z 10.5 and the cells of row 1,
             // which end at z 4.
             l["levelTemplate"]["props"][1]["at"] = json::array({0, 10.5});
             l["levelTemplate"]["props"][1]["turn"] = 0;
             l["levelTemplate"]["props"][1]["scale"] = 4;
         },
         "small.json: levelTemplate.props[1]: the car at (0, 10.5) stands where figures stand (row 1, column 0)"},
        {"small.json", [](json& l) { l["levelTemplate"]["props"][2]["to"] = json::array({6, 2}); },
         "small.json: levelTemplate.props[2]: the fence at"},
        {"small.json", [](json& l) { l["light"] = "noon"; },
         "small.json: light: must be \"day\", \"dusk\" or \"night\", not \"noon\""},
        {"small.json", [](json& l) { l["light"] = 2; }, "small.json: light: "},
        {"small.json", [](json& l) { l["groundColor"] = "sand"; }, "small.json: groundColor: must be a colour"},
        // Where the hole starts, (0, -5): two units inside the near border
        // (the nearest figures at z -3, less the grid's margin of 4). A lamp
        // behind it, and a car turned across its side, reach its opening.
        {"small.json", [&](json& l) { prop(l)["at"] = json::array({0, -6.5}); },
         "small.json: levelTemplate.props[0]: the lamp at (0, -6.5) stands on the hole's start (0, -5); keep its "
         "footprint 2.1 from there"},
        {"small.json", [](json& l) { l["levelTemplate"]["props"][1]["at"] = json::array({3, -5}); },
         "small.json: levelTemplate.props[1]: the car at (3, -5) stands on the hole's start (0, -5)"},
    };
    for (const Case& c : cases) {
        // Names the case in the output of any check that fails, since all cases share the same
        // lines.
        SCOPED_TRACE(c.expected);
        // Read from the untouched fixtures, not from the copy, so an edit never builds on an
        // earlier one.
        json value = Read(Fixtures / c.file);
        c.edit(value);
        Write(c.file, value);
        try {
            // Loading starts at levels.json whichever file was changed, because the level files
            // are reached through its list.
            LoadLevelsData(dir / "levels.json", Templates());
            // Not fatal, so the file is still restored and the remaining cases still run. An
            // exception other than DataError is not caught here and would end the test.
            ADD_FAILURE() << "no error";
        } catch (const platform::DataError& e) {
            const std::string message = e.what();
            // A search rather than a full comparison, so a case may give only the start of a long
            // message.
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            // rfind with position 0 can only match at the very start, so this asks that the
            // message begin with the folder's path.
            EXPECT_EQ(message.rfind(dir.string(), 0), 0u) << message;
        }
        // Puts the good file back before the next case, which may change a different one: a faulty
        // small.json left here could be reported in place of the fault in bare.json. Without
        // overwrite_existing the copy would fail, as the file exists.
        fs::copy_file(Fixtures / c.file, dir / c.file, fs::copy_options::overwrite_existing);
    }
}

TEST_F(LevelsDataErrors, SyntaxErrorNamesTheLevelFileAndLine) {
    std::ofstream(dir / "bare.json") << "{\n  \"time\": 30,\n  \"rowsCount\": \n}\n";
    try {
        LoadLevelsData(dir / "levels.json", Templates());
        FAIL() << "no error";
    } catch (const platform::DataError& e) {
        // The bracket is left open in the expected text, so more detail may follow the line
        // number.
        EXPECT_NE(std::string(e.what()).find("bare.json: is not valid JSON (line 4"), std::string::npos) << e.what();
    }
}

}  // namespace
