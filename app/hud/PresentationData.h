#pragma once
// How the game scene dresses up (assets/presentation.json), read at start-up:
//   cheers         list of texts, one drawn at random under the win card
//   groundColours  list of [r, g, b] (each 0..1), one picked per opening of
//                  the game scene; a level with a ground colour of its own
//                  wins over it
//   lights         the lights a level is played in, by name: "day", "dusk"
//                  and "night", all three; each has every field of LightLook
//                  ("propSaturation" may be left out: 1)
// The counts, lengths and ranges are bounded by the tables in
// PresentationData.cpp; no other field is allowed; a fault is a
// platform::DataError naming file and field.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/LevelColors.h"
#include "game/flow/LevelData.h"
#include "platform/core/Color.h"

// One light: the sun, the soft ambient round it and the sky behind the scene.
struct LightLook {
    platform::Color sun;             // "sun": [r, g, b]
    float sunIntensity = 1.0f;       // "sunIntensity"
    float sunElevation = 57.0f;      // "sunElevation": degrees above the horizon
    float sunHeading = 32.0f;        // "sunHeading": where it shines to, degrees from +z (away
                                     // from the camera) toward +x
    platform::Color ambientSky;      // "ambientSky": ambient from above
    platform::Color ambientGround;   // "ambientGround": ambient from below
    float ambient = 0.55f;           // "ambient": the ambient's strength
    platform::Color skyTop;          // "skyTop": the sky at the top of the screen
    platform::Color horizon;         // "horizon": the sky at the horizon, and the fog far away
    float propSaturation = 1.0f;     // "propSaturation": how much of their colour the props keep
                                     // (1 as designed, 0 grey), so at night the figures stand out
};

struct PresentationSettings {
    std::vector<std::string> cheers;
    std::vector<LevelColors> groundColours;
    std::array<LightLook, std::size(LevelLightNames)> lights;  // by LevelLight
};

PresentationSettings LoadPresentationSettings(const std::filesystem::path& file);
