#pragma once
#include "platform/core/Color.h"

// One colour set a game scene can open with.
struct LevelColors {
    platform::Color Ground;
};
