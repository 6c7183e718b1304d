#include "app/LevelsData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/prefabs/FigureRig.h"
#include "app/prefabs/HolePrefab.h"
#include "app/prefabs/Props.h"
#include "game/hole/Hole.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/DataFile.h"
#include "platform/render/Material.h"

using platform::DataReader;

namespace {

// The designer ranges of a level file, in one place: what a designer tuning
// levels may write, and why the game stops there. Beyond them a value is a
// typo that would crash, freeze or spoil the level. assets/levels/README.md
// shows the same table.
struct Range {
    const char* field;
    double least, most;
    const char* why;
};
constexpr Range LevelRanges[] = {
    {"time", 5, 600, "seconds of countdown: under 5 nobody can play, over 10 minutes is a slip of a digit"},
    {"winPercent", 1, 100, "a share of the level's points"},
    {"rowsCount", 1, 64, "cells along z: the grid, its ground and its load time stay bounded"},
    {"columnsCount", 1, 64, "cells along x: as rowsCount"},
    {"gridElementSize", 1, 20, "world units per cell: a cell holds at least one figure; 64 cells of 20 are 1.3 km"},
    {"points", 0, 1000, "per figure: 5 000 figures of 1 000 keep a level's sum far inside the score's whole number"},
    {"size", 0.25, 4, "the figures' scale: below a quarter they cannot be seen, above 4 they outgrow any hole"},
    {"countOnGrid", 0, 20, "figures per side of a block (0: an empty cell)"},
    {"scale", 0.25, 4, "a prop's scale"},
    {"count", 2, 200, "props in one row"},
};
// A crowd beyond this is a typo in a count, not a level: it would take
// seconds to build and the frame rate with it.
constexpr long MaxFiguresPerLevel = 5000;
// Each prop is a body in the physics world and a draw; 1 000 000 of them took
// 90 s and 2 GB to load.
constexpr std::size_t MaxPropsPerLevel = 2000;
// Where a prop may stand, |x| and |z|: the far side of the largest grid.
constexpr double MaxPropDistance = 1000;
constexpr std::size_t MaxTargetTemplates = 16;
constexpr std::size_t MaxBlocks = 64;
// Figures are placed this close to a prop at the most (beyond their own
// radius, 0.28 at size 1).
constexpr float FigureRadius = 0.3f;
// The hole's start is kept clear this far beyond its opening at its first
// size: its rim and a figure's width, so nothing stands over the hole or
// hides it before the first touch.
constexpr float StartClearance = 1.0f;

const Range& RangeOf(const std::string& field) {
    for (const Range& r : LevelRanges)
        if (field == r.field) return r;
    throw std::logic_error("no range for " + field);
}

std::string Number(double v);

[[noreturn]] void OutOfRange(const DataReader& r, const std::string& key, double value) {
    const Range& range = RangeOf(key);
    r.Fail(key, "must be from " + Number(range.least) + " to " + Number(range.most) + ", not " + Number(value));
}

int IntInRange(const DataReader& r, const std::string& key) {
    const int v = r.Int(key);
    const Range& range = RangeOf(key);
    if (v < range.least || v > range.most) OutOfRange(r, key, v);
    return v;
}

float FloatInRange(const DataReader& r, const std::string& key, std::optional<float> fallback = std::nullopt) {
    const float v = fallback ? r.Float(key, *fallback) : r.Float(key);
    const Range& range = RangeOf(key);
    if (!(v >= range.least && v <= range.most)) OutOfRange(r, key, v);
    return v;
}

// Half the figure's width at size 1: its widest part, the arms, from the rig.
float FigureHalfWidth() {
    static const float half = [] {
        float widest = 0.0f;
        std::array<float, FigureRig::BoneCount> x{};
        for (int i = 0; i < FigureRig::BoneCount; ++i) {
            const FigureBone& b = FigureRig::Bones[static_cast<std::size_t>(i)];
            x[static_cast<std::size_t>(i)] = b.localPosition.x + (b.parent < 0 ? 0.0f : x[static_cast<std::size_t>(b.parent)]);
            widest = std::max(widest, std::fabs(x[static_cast<std::size_t>(i)] + b.capsule.center.x) + b.capsule.radius);
        }
        return widest;
    }();
    return half;
}

std::string Number(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::ostringstream out;
    out << v;
    return out.str();
}

// Accepts exactly '#' and six hex digits in either case, and leaves out untouched on failure.
// "#ff8800" becomes red 255/255 = 1, green 136/255 = 0.533 and blue 0, with alpha fixed at 1.
bool ParseColor(const std::string& text, platform::Color& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned value = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        // Each digit shifts the earlier ones up by four bits; six digits fill 24 bits, so the
        // value cannot overflow.
        value = value * 16 + digit;
    }
    out = {((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f, 1.0f};
    return true;
}

platform::Color ColorAt(const DataReader& r, const std::string& key) {
    platform::Color c;
    if (!ParseColor(r.String(key), c)) r.Fail(key, "must be a colour like \"#ff8800\"");
    return c;
}

// Block colours are shared per colour, so a level's figures batch and two
// levels with the same colour use one material.
platform::MaterialPtr BlockMaterial(const std::string& hex, const platform::Color& color) {
    // The cache holds on to its materials until the program ends and has no lock, so levels have
    // to be loaded from one thread at a time.
    static std::map<std::string, platform::MaterialPtr> materials;
    // The key is lowercased, so "#FF8800" and "#ff8800" find the same material. The colour is used
    // only when the entry is first created.
    std::string key = hex;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
    platform::MaterialPtr& m = materials[key];
    if (!m) m = platform::Material::Create("Block " + key, color);
    return m;
}

LevelLight LightAt(const DataReader& r, const std::string& key) {
    const std::string name = r.String(key);
    for (std::size_t i = 0; i < std::size(LevelLightNames); ++i)
        if (name == LevelLightNames[i]) return static_cast<LevelLight>(i);
    r.Fail(key, "must be \"day\", \"dusk\" or \"night\", not \"" + name + "\"");
}

glm::vec2 PointAt(const DataReader& r, const std::string& key) {
    DataReader list = r.Child(key);
    if (list.Size() != 2) r.Fail(key, "must be two numbers [x, z]");
    glm::vec2 p;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& v = list.At(i).Json();
        if (!v.is_number() || !std::isfinite(v.get<double>()))
            list.At(i).Fail("", "must be a finite number");
        if (std::fabs(v.get<double>()) > MaxPropDistance)
            list.At(i).Fail("", "must be from -" + Number(MaxPropDistance) + " to " + Number(MaxPropDistance) + ", not " +
                                    Number(v.get<double>()));
        p[static_cast<int>(i)] = v.get<float>();
    }
    return p;
}

HoleTargetParameters ReadBlock(const DataReader& r, std::size_t templateCount) {
    r.OnlyKeys({"points", "size", "countOnGrid", "materials"});
    HoleTargetParameters p;
    p.points = IntInRange(r, "points");
    p.size = FloatInRange(r, "size");
    p.countOnGrid = IntInRange(r, "countOnGrid");
    DataReader materials = r.Child("materials");
    if (materials.Size() < templateCount)
        r.Fail("materials", "has " + std::to_string(materials.Size()) + " colours for " +
                                std::to_string(templateCount) + " target templates; it needs one per template");
    for (std::size_t i = 0; i < materials.Size(); ++i) {
        const DataReader entry = materials.At(i);
        platform::Color c;
        if (!entry.Json().is_string() || !ParseColor(entry.Json().get<std::string>(), c))
            entry.Fail("", "must be a colour like \"#ff8800\"");
        p.materials.push_back(BlockMaterial(entry.Json().get<std::string>(), c));
    }
    return p;
}

std::vector<PropPlacement> ReadProps(const DataReader& scenery) {
    scenery.OnlyKeys({"props"});
    std::vector<PropPlacement> out;
    DataReader props = scenery.Child("props");
    for (std::size_t i = 0; i < props.Size(); ++i) {
        const DataReader r = props.At(i);
        r.OnlyKeys({"kind", "at", "to", "count", "turn", "scale", "color"});
        PropPlacement p;
        const std::string kind = r.String("kind");
        auto found = Props::FindKind(kind);
        if (!found) {
            std::string known;
            for (PropKind k : Props::AllKinds()) known += (known.empty() ? "" : ", ") + std::string(Props::Name(k));
            r.Fail("kind", "\"" + kind + "\" is not a prop (known: " + known + ")");
        }
        p.kind = *found;
        p.at = PointAt(r, "at");
        p.turn = r.Float("turn", 0.0f);
        p.scale = FloatInRange(r, "scale", 1.0f);
        if (r.Has("color")) p.color = ColorAt(r, "color");
        if (r.Has("to") != r.Has("count"))
            r.Fail(r.Has("to") ? "count" : "to", "is missing (a row of props needs both \"to\" and \"count\")");
        const int count = r.Has("to") ? IntInRange(r, "count") : 1;
        if (out.size() + static_cast<std::size_t>(count) > MaxPropsPerLevel)
            r.Fail("", "brings the scenery to " + std::to_string(out.size() + static_cast<std::size_t>(count)) +
                           " props; a level holds at most " + std::to_string(MaxPropsPerLevel));
        if (!r.Has("to")) {
            out.push_back(p);
            continue;
        }
        const glm::vec2 to = PointAt(r, "to");
        for (int k = 0; k < count; ++k) {
            PropPlacement q = p;
            q.at = p.at + (to - p.at) * (static_cast<float>(k) / static_cast<float>(count - 1));
            out.push_back(q);
        }
    }
    return out;
}

// Where the grid of the level puts a figure of block `p` in cell (row, column),
// as the grid lays it out around the origin.
template <class Visit>
void ForEachFigure(const LevelData& level, const HoleTargetParameters& p, int row, int column, Visit visit) {
    if (p.countOnGrid <= 0) return;
    const float s = level.gridElementSize;
    // Centres the grid on the origin. With an element size of 2 and three columns, the cell
    // centres are at -2, 0 and 2.
    const float cx = s * column - (s * level.columnsCount / 2 - s / 2);
    const float cz = s * row - (s * level.rowsCount / 2 - s / 2);
    const int n = p.countOnGrid;
    const float t = s / n;
    // Does the same within the cell: two figures a side in a cell of size 2 are 1 apart, at -0.5
    // and 0.5 from its centre.
    const float d = t * n / 2 - t / 2;
    for (int e = 0; e < n; ++e)
        for (int i = 0; i < n; ++i) visit(glm::vec2(cx + t * i - d, cz + t * e - d));
}

void CheckPropsClearOfFigures(const DataReader& level, const LevelData& data, const std::vector<PropPlacement>& props,
                              const std::vector<std::size_t>& entryOf) {
    float largest = 0.0f;
    for (const HoleTargetParameters& p : data.targtsParameters) largest = std::max(largest, p.size);
    const float s = data.gridElementSize;
    // Only the cells a prop can reach are walked: with thousands of props
    // and cells, walking them all would take longer than the level lasts.
    auto cells = [s](float at, int count, float reach) {
        const float first = -(s * count / 2 - s / 2);
        const int lo = static_cast<int>(std::floor((at - reach - first) / s - 0.5f));
        const int hi = static_cast<int>(std::ceil((at + reach - first) / s + 0.5f));
        return std::pair(std::max(lo, 0), std::min(hi, count - 1));
    };
    for (std::size_t i = 0; i < props.size(); ++i) {
        const PropPlacement& prop = props[i];
        const float reach = glm::length(Props::Footprint(prop.kind) * prop.scale + glm::vec2(FigureRadius * largest));
        const auto [row0, row1] = cells(prop.at.y, data.rowsCount, reach);
        const auto [column0, column1] = cells(prop.at.x, data.columnsCount, reach);
        for (int row = row0; row <= row1; ++row) {
            for (int column = column0; column <= column1; ++column) {
                for (const HoleTargetParameters& p : data.targtsParameters) {
                    bool hit = false;
                    ForEachFigure(data, p, row, column, [&](glm::vec2 at) {
                        hit = hit || Props::Covers(prop, at, FigureRadius * p.size);
                    });
                    if (!hit) continue;
                    level.Child("levelTemplate")
                        .Child("props")
                        .At(entryOf[i])
                        .Fail("", std::string("the ") + Props::Name(prop.kind) + " at (" + Number(prop.at.x) + ", " +
                                      Number(prop.at.y) + ") stands where figures stand (row " + std::to_string(row) +
                                      ", column " + std::to_string(column) + ")");
                }
            }
        }
    }
}

// Where the hole starts: x 0, inside the near border of the placed figures by
// the grid's margin less Hole::StartAboveGridEdge. The nearest figures are
// entry 0's in row 0, which it always fills (CheckBlocks has refused an empty
// entry 0: its cells would make the fewest points 0).
glm::vec2 HoleStart(const LevelData& level) {
    float nearZ = std::numeric_limits<float>::infinity();
    ForEachFigure(level, level.targtsParameters[0], 0, 0, [&](glm::vec2 at) { nearZ = std::min(nearZ, at.y); });
    return {0.0f, nearZ - HoleTargetsGrid::Margin + Hole::StartAboveGridEdge};
}

void CheckStartClear(const DataReader& level, const LevelData& data, const std::vector<PropPlacement>& props,
                     const std::vector<std::size_t>& entryOf) {
    const float reach = HolePrefab::Settings{}.openingRadius + StartClearance;
    const glm::vec2 start = HoleStart(data);
    for (std::size_t i = 0; i < props.size(); ++i) {
        const PropPlacement& prop = props[i];
        if (!Props::Covers(prop, start, reach)) continue;
        level.Child("levelTemplate")
            .Child("props")
            .At(entryOf[i])
            .Fail("", std::string("the ") + Props::Name(prop.kind) + " at (" + Number(prop.at.x) + ", " +
                          Number(prop.at.y) + ") stands on the hole's start (" + Number(start.x) + ", " +
                          Number(start.y) + "); keep its footprint " + Number(reach) + " from there");
    }
}

// The goal as the completion detector derives it from the total points.
int Goal(int winPercent, long sum) {
    // At 80%, 12 points give 9.6, rounded to 10, a goal of 10; 11 points give 8.8, rounded to 9,
    // and the integer division drops that to 0.
    const float share = static_cast<float>(winPercent) / 100.0f * static_cast<float>(sum);
    const long rounded = std::lrint(share);  // halves to even, in the default rounding mode
    return static_cast<int>(rounded / 10 * 10);
}

void CheckBlocks(const DataReader& r, const LevelData& data) {
    // Entry 0 fills the first row (every row of a one-row grid); any entry may
    // come up elsewhere, so the fewest points a level can have takes the
    // poorest block there.
    auto worth = [](const HoleTargetParameters& p) {
        // A negative count is raised to 0 first, since squaring -2 would count four figures that
        // are not placed. A block of 3 a side at 5 points each is worth 45.
        const long n = std::max(p.countOnGrid, 0);
        return n * n * p.points;
    };
    auto figures = [](const HoleTargetParameters& p) {
        const long n = std::max(p.countOnGrid, 0);
        return n * n;
    };
    const auto& blocks = data.targtsParameters;
    const bool onlyFirst = data.rowsCount == 1;
    bool places = false;
    // Reading entry 0 requires a list that is not empty, which ReadLevel makes sure of before
    // calling.
    long poorest = worth(blocks[0]), most = figures(blocks[0]);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // In a one-row grid the later entries are not placed, so a count of 1 or more there does
        // not help.
        if (i == 0 || !onlyFirst) places = places || blocks[i].countOnGrid >= 1;
        poorest = std::min(poorest, worth(blocks[i]));
        most = std::max(most, figures(blocks[i]));
    }
    if (!places)
        r.Fail("targtsParameters", onlyFirst ? "entry 0 fills every cell of a one-row grid and has countOnGrid 0: "
                                               "the level would place no target"
                                             : "no entry has countOnGrid 1 or more: the level would place no target");
    const long cells = static_cast<long>(data.rowsCount) * data.columnsCount;
    // Takes the fullest block for every cell, so the limit holds for any layout: 100 cells with 8
    // figures a side could reach 6400 and are refused.
    if (cells * most > MaxFiguresPerLevel)
        r.Fail("targtsParameters", "the grid could hold " + std::to_string(cells * most) + " figures; at most " +
                                       std::to_string(MaxFiguresPerLevel));
    // With 4 columns, 3 rows, a first block worth 9 and a poorest worth 4, this is 4 * (9 + 2 * 4)
    // = 68; at 80% the goal is 50. With a single row the poorest block drops out.
    const long least = data.columnsCount * (worth(blocks[0]) + (data.rowsCount - 1) * poorest);
    if (Goal(data.winPercent, least) <= 0)
        r.Fail("winPercent", std::to_string(data.winPercent) + "% of the fewest points the level can hold (" +
                                 std::to_string(least) +
                                 ") rounds down to a goal of 0: the level would be won at once");
}

LevelData ReadLevel(const std::filesystem::path& file, const TargetTemplateLookup& templates) {
    const DataReader r = DataReader::Load(file);
    r.OnlyKeys({"title", "groundColor", "light", "targetTemplates", "targtsParameters", "gridElementSize", "rowsCount",
                 "columnsCount", "winPercent", "time", "levelTemplate"});
    LevelData level;
    level.name = r.FileName();
    level.title = r.String("title", "");
    if (r.Has("groundColor")) level.groundColor = ColorAt(r, "groundColor");
    if (r.Has("light")) level.light = LightAt(r, "light");

    const DataReader names = r.Child("targetTemplates");
    if (names.Size() == 0) r.Fail("targetTemplates", "is empty; it needs at least one template");
    if (names.Size() > MaxTargetTemplates)
        r.Fail("targetTemplates", "has " + std::to_string(names.Size()) + " templates; at most " +
                                      std::to_string(MaxTargetTemplates));
    for (std::size_t i = 0; i < names.Size(); ++i) {
        const DataReader entry = names.At(i);
        if (!entry.Json().is_string()) entry.Fail("", "must be a template name");
        const std::string name = entry.Json().get<std::string>();
        platform::Prefab prefab = templates ? templates(name) : platform::Prefab();
        if (!prefab) entry.Fail("", "no target template is named \"" + name + "\"");
        level.targetTemplates.push_back(std::move(prefab));
    }

    const DataReader blocks = r.Child("targtsParameters");
    if (blocks.Size() == 0) r.Fail("targtsParameters", "is empty; it needs at least one block");
    if (blocks.Size() > MaxBlocks)
        r.Fail("targtsParameters", "has " + std::to_string(blocks.Size()) + " blocks; at most " + std::to_string(MaxBlocks));
    for (std::size_t i = 0; i < blocks.Size(); ++i)
        level.targtsParameters.push_back(ReadBlock(blocks.At(i), level.targetTemplates.size()));

    level.gridElementSize = FloatInRange(r, "gridElementSize");
    level.rowsCount = IntInRange(r, "rowsCount");
    level.columnsCount = IntInRange(r, "columnsCount");
    level.winPercent = IntInRange(r, "winPercent");
    level.time = IntInRange(r, "time");
    // Figures closer than their width stand inside one another: the physics
    // then spends the level pushing them apart (97 s for 600 frames).
    for (std::size_t i = 0; i < level.targtsParameters.size(); ++i) {
        const HoleTargetParameters& p = level.targtsParameters[i];
        if (p.countOnGrid <= 0) continue;
        const float spacing = level.gridElementSize / static_cast<float>(p.countOnGrid);
        const float width = 2.0f * FigureHalfWidth() * p.size;
        if (spacing < width)
            blocks.At(i).Fail("countOnGrid", std::to_string(p.countOnGrid) + " figures a side in a cell of " +
                                                 Number(level.gridElementSize) + " stand " + Number(spacing) +
                                                 " apart, closer than their width (" + Number(width) + " at size " +
                                                 Number(p.size) + ")");
    }
    CheckBlocks(r, level);

    if (r.Has("levelTemplate")) {
        std::vector<PropPlacement> props = ReadProps(r.Child("levelTemplate"));
        // Which file entry each prop came from (a row gives several).
        std::vector<std::size_t> entryOf;
        const DataReader list = r.Child("levelTemplate").Child("props");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::size_t n = list.At(i).Has("count") ? static_cast<std::size_t>(list.At(i).Int("count")) : 1;
            entryOf.insert(entryOf.end(), n, i);
        }
        CheckPropsClearOfFigures(r, level, props, entryOf);
        CheckStartClear(r, level, props, entryOf);
        level.levelTemplate = Props::MakeScenery(file.stem().string() + " scenery", std::move(props));
    }
    return level;
}

// Looks only at the text of the path. "sub/one.json" passes, while "sub/../one.json" is refused
// although it would end up in the same folder. The root name test covers drive-relative names on
// Windows, such as "C:one.json", which are not absolute.
bool InsideFolder(const std::filesystem::path& name) {
    if (name.empty() || name.is_absolute() || name.has_root_name()) return false;
    for (const auto& part : name)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::vector<LevelData> LoadLevelsData(const std::filesystem::path& listFile, const TargetTemplateLookup& templates) {
    const DataReader list = DataReader::Load(listFile);
    list.OnlyKeys({"levels"});
    const DataReader files = list.Child("levels");
    if (files.Size() == 0) list.Fail("levels", "is empty; the game needs at least one level");
    std::vector<LevelData> levels;
    for (std::size_t i = 0; i < files.Size(); ++i) {
        const DataReader entry = files.At(i);
        if (!entry.Json().is_string()) entry.Fail("", "must be a file name");
        const std::filesystem::path name = entry.Json().get<std::string>();
        // Level files live beside the list; a name reaching out of the folder
        // is a slip (or worse), not a level.
        if (!InsideFolder(name)) entry.Fail("", "must name a file in the levels folder");
        levels.push_back(ReadLevel(listFile.parent_path() / name, templates));
    }
    return levels;
}
