#pragma once
#include <glm/vec3.hpp>

#include "game/upgrades/HoleUpgradeProgressBar.h"

// Feeds the upgrade bar a swallow without building a target.
struct HoleUpgradeProgressBarProbe {
    static void Swallow(HoleUpgradeProgressBar& bar, int points, glm::vec3 at = {}) { bar.OnPoints(points, at); }
};
