#pragma once
// The scenery of the levels: small toy-world props built from primitives
// (trees, benches, lamps, fences, cars, crates, ...), each one object with its
// pieces as mesh renderers, a blob shadow where it looks right, and one static
// box collider on the "Prop" layer. That layer meets ragdolls, balls and the
// default layer, not the hole's volumes or fallen figures: the hole slides
// under a prop, and a prop never falls in.
//
// Materials are shared per colour across every prop and level, so a crowd of
// trees is one instanced draw per piece.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Prefab.h"
#include "platform/render/Material.h"

namespace platform {
class GameObject;
}

enum class PropKind {
    Tree,
    Pine,
    Bush,
    Bench,
    Lamp,
    Fence,
    Car,
    Crate,
    Planter,
    Rock,
    Hydrant,
    Stall,
    TrafficCone,
    Fountain,
    Barrel,
    Bin,
    Parasol,
};

// One prop of a level's scenery: where it stands on the ground (x, z), its
// turn about the vertical in degrees, a uniform scale, and optionally its own
// main colour (a car's body, a tree's crown, a crate's wood).
struct PropPlacement {
    PropKind kind = PropKind::Tree;
    glm::vec2 at{0.0f};
    float turn = 0.0f;
    float scale = 1.0f;
    std::optional<platform::Color> color;
};

class Props {
public:
    static constexpr const char* LayerName = "Prop";
    static constexpr int KindCount = static_cast<int>(PropKind::Parasol) + 1;
    static const std::array<PropKind, KindCount>& AllKinds();

    // The name designers write in level files ("tree", "traffic_cone", ...).
    static const char* Name(PropKind kind);
    static std::optional<PropKind> FindKind(std::string_view name);

    // Half the size of what the prop covers on the ground, along its own x and
    // z, at scale 1: crowns and awnings included, since figures standing under
    // them would be hidden from the camera.
    static glm::vec2 Footprint(PropKind kind);
    // Whether a point on the ground (x, z) lies within `margin` of the ground
    // the placed prop covers.
    static bool Covers(const PropPlacement& prop, glm::vec2 point, float margin);

    // Builds the prop on `root` (inside a prefab builder), at the root's pose.
    static void Build(platform::GameObject& root, PropKind kind, std::optional<platform::Color> color = {});
    static platform::Prefab MakePrefab(PropKind kind, std::optional<platform::Color> color = {});
    // A level's scenery: one child per placed prop under the root.
    static platform::Prefab MakeScenery(std::string name, std::vector<PropPlacement> props);

    // The material every prop of this colour shares.
    static const platform::MaterialPtr& SharedMaterial(const platform::Color& color);
};
