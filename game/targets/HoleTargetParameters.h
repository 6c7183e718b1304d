#pragma once
#include <memory>
#include <vector>

namespace platform {
class Material;
}

// One kind of target block of a level: what each target is worth, how big it
// is, how many stand per side of a grid cell, and its block colour per target
// template (indexed like the level's targetTemplates).
struct HoleTargetParameters {
    int points = 1;
    float size = 1.0f;
    int countOnGrid = 1;  // per side: a cell holds countOnGrid x countOnGrid targets; <= 0 leaves it empty
    std::vector<std::shared_ptr<platform::Material>> materials;
};
