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
// a misspelt one is caught). Numbers lie in the ranges of LevelRanges in
// LevelsData.cpp (also in assets/levels/README.md):
//   title              text, optional: a designer's name for the level
//   targetTemplates    list of template names, 1 to 16
//   targtsParameters   list of blocks, 1 to 64; each:
//     points           whole number 0..1000, what each figure of the block is worth
//     size             number 0.25..4, the figures' scale
//     countOnGrid      whole number 0..20, figures per side of the block (0: empty
//                      cell); they must stand at least their width apart
//     materials        list of colours "#rrggbb", one per target template at least
//   gridElementSize    number 1..20, world units per cell
//   rowsCount          whole number 1..64 (along z)
//   columnsCount       whole number 1..64 (along x)
//   winPercent         whole number 1..100
//   time               whole number 5..600, seconds
//   levelTemplate      object, optional (no scenery when absent):
//     props            list, at most 2000 props in all (rows counted out); each:
//       kind           a prop's name (Props::Name: "tree", "bench", ...)
//       at             [x, z], where it stands, each -1000..1000
//       turn           degrees about the vertical, default 0
//       scale          number, 0.25..4, default 1
//       color          "#rrggbb", optional: the prop's main colour
//       to, count      optional together: `count` props (2..200) evenly from
//                      `at` to `to`, both ends included
//
// What the game relies on is checked here, once: at least one level; the
// blocks can place a target (entry 0 fills the first rows, so it must not be
// empty when it fills every row), the grid holds at most 5000 figures and the
// goal cannot round down to 0 points; no prop stands on a place where a
// figure can be placed (the grid is centred where the scenery's origin is).
std::vector<LevelData> LoadLevelsData(const std::filesystem::path& listFile, const TargetTemplateLookup& templates);
