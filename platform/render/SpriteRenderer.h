#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Sprite.h"

namespace platform {

// A flat picture in the world, 1 x 1 world units before the object's scale,
// in the object's xy plane (or facing the camera). In Ring mode it draws a
// ring whose empty sweep, in degrees, is its material's "_Arc2" (360 empty,
// 0 full), filling clockwise from the top.
class SpriteRenderer : public Component {
public:
    enum class Mode { Sprite, Ring };

    ~SpriteRenderer() override { RenderRegistry<SpriteRenderer>::Remove(this); }

    SpritePtr sprite;
    Color color = Color::White();
    Mode mode = Mode::Sprite;
    float ringInner = 0.72f;     // inner radius as a share of the outer one
    float ringTrackAlpha = 0.25f;  // how much of the empty part still shows
    int sortingOrder = 0;
    bool faceCamera = false;

    const MaterialPtr& GetSharedMaterial() const { return _material; }
    void SetSharedMaterial(MaterialPtr m) {
        _material = std::move(m);
        _ownsInstance = false;
    }
    // This renderer's own material instance (made on first use).
    Material& GetMaterial();

    void OnEnable() override { RenderRegistry<SpriteRenderer>::Add(this); }
    void OnDisable() override { RenderRegistry<SpriteRenderer>::Remove(this); }

private:
    friend class RenderRegistry<SpriteRenderer>;
    int _registryIndex = -1;
    MaterialPtr _material;
    bool _ownsInstance = false;
};

}  // namespace platform
