/*
 * Builds the ground as a root with a box collider and no rigid body, plus a child that only draws,
 * both on the same layer.
 */
#include "app/prefabs/GroundPrefab.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/Material.h"

using namespace platform;

namespace {
constexpr float Thickness = 1.0f;
}

Prefab GroundPrefab::Make(Settings settings) {
    return Prefab("Ground", [settings](GameObject& root) {
        const int layer = LayerMask::NameToLayer("Ground");
        root.SetLayer(layer);
        // The collider's top face is the object's y.
        BoxCollider& box = root.AddComponent<BoxCollider>();
        box.SetSize({settings.width, Thickness, settings.depth});
        // Half the thickness down, so the box spans y -1 to 0 and a thicker one grows downward.
        box.SetCenter({0.0f, -Thickness / 2.0f, 0.0f});

        // The drawing scale sits on a child because on the root it would multiply the collider's
        // size too.
        GameObject& floor = root.GetScene().CreateGameObject("Floor", &root.GetTransform());
        floor.SetLayer(layer);
        floor.GetTransform().SetLocalScale({settings.width, 1.0f, settings.depth});
        MaterialPtr material = settings.material ? settings.material : Material::Create("Ground", {0.55f, 0.78f, 0.45f});
        floor.AddComponent<GroundRenderer>(material);
    });
}
