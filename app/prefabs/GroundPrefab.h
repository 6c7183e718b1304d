#pragma once
// The level's floor: a static box on layer "Ground" whose top is y = 0, drawn
// by a GroundRenderer with every hole's opening cut out.

#include <memory>

#include "platform/core/Prefab.h"

namespace platform {
class Material;
}

class GroundPrefab {
public:
    struct Settings {
        float width = 200.0f;   // along x
        float depth = 200.0f;   // along z
        std::shared_ptr<platform::Material> material;  // null: a default grass green
    };
    static platform::Prefab Make(Settings settings);
    static platform::Prefab Make() { return Make(Settings{}); }
};
