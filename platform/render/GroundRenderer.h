#pragma once
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

// The level's floor: a flat quad on its object's xz plane (1 x 1 before the
// object's scale), tinted by its material's colour with a soft tile pattern,
// and with every GroundOpening cut out of it.
class GroundRenderer : public Component {
public:
    explicit GroundRenderer(MaterialPtr material = nullptr) : _material(std::move(material)) {}
    ~GroundRenderer() override { RenderRegistry<GroundRenderer>::Remove(this); }

    const MaterialPtr& GetSharedMaterial() const { return _material; }
    void SetSharedMaterial(MaterialPtr m) { _material = std::move(m); }

    float tileSize = 2.0f;
    // Tint of every other tile; its alpha is how strongly it shows.
    Color tileColor{1.0f, 1.0f, 1.0f, 0.12f};

    void OnEnable() override { RenderRegistry<GroundRenderer>::Add(this); }
    void OnDisable() override { RenderRegistry<GroundRenderer>::Remove(this); }

private:
    friend class RenderRegistry<GroundRenderer>;
    int _registryIndex = -1;
    MaterialPtr _material;
};

}  // namespace platform
