#pragma once
// How the game scene dresses up (assets/presentation.json), read at start-up:
//   cheers         list of texts, one drawn at random under the win card
//   groundColours  list of [r, g, b] (each 0..1), one picked per opening of
//                  the game scene
// The counts and lengths are bounded by the table in PresentationData.cpp;
// no other field is allowed; a fault is a platform::DataError naming file and
// field.

#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/LevelColors.h"

struct PresentationSettings {
    std::vector<std::string> cheers;
    std::vector<LevelColors> groundColours;
};

PresentationSettings LoadPresentationSettings(const std::filesystem::path& file);
