#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/LevelData.h"
#include "platform/core/Prefab.h"

// Maps a target template's name in a level file ("figure") to its prefab; an
// empty prefab means no template has that name.
using TargetTemplateLookup = std::function<platform::Prefab(const std::string& name)>;

// Reads the designed levels: the list file (their play order) and every level
// file it names, and builds their LevelData. Throws platform::DataError, whose
// one line names the file and the field, on the first fault.
//
// The list file:
//   levels      list of file names, relative to the list's folder, play order
//
// A level file (all keys required unless noted; any other key is refused, so
// a misspelt one is caught). Numbers must lie in the designer ranges of
// LevelRanges in LevelsData.cpp, the one place they are set (the table is
// also in assets/levels/README.md):
//   title              text, optional: the level's name, shown as it starts
//   groundColor        "#rrggbb", optional: the ground's colour in this level
//                      (without it, the colour the game scene opened with)
//   light              "day", "dusk" or "night", optional (default "day"):
//                      which of the presentation data's lights it is played in
//   targetTemplates    list of template names, at least one
//   targtsParameters   list of blocks, at least one; each:
//     points           whole number, what each figure of the block is worth
//     size             number, the figures' scale
//     countOnGrid      whole number, figures per side of the block (0: empty
//                      cell); they must stand at least their width apart
//     materials        list of colours "#rrggbb", one per target template at least
//   gridElementSize    number, world units per cell
//   rowsCount          whole number (along z)
//   columnsCount       whole number (along x)
//   winPercent         whole number, percent
//   time               whole number, seconds
//   levelTemplate      object, optional (no scenery when absent):
//     props            list, with a bound on the props in all (rows counted out); each:
//       kind           a prop's name (Props::Name: "tree", "bench", ...)
//       at             [x, z], where it stands
//       turn           degrees about the vertical, default 0
//       scale          number, default 1
//       color          "#rrggbb", optional: the prop's main colour
//       to, count      optional together: `count` props evenly from `at` to
//                      `to`, both ends included
//
// What the game relies on is checked here, once: at least one level; the
// blocks can place a target (entry 0 fills the first rows, so it must not be
// empty when it fills every row), the grid holds a bounded crowd and the goal
// cannot round down to 0 points; no prop stands on a place where a
// figure can be placed (the grid is centred where the scenery's origin is),
// and none within reach of where the hole starts (its opening at its first
// size and a clearance round it).
std::vector<LevelData> LoadLevelsData(const std::filesystem::path& listFile, const TargetTemplateLookup& templates);
