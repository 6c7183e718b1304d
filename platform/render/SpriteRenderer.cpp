#include "platform/render/SpriteRenderer.h"

namespace platform {

Material& SpriteRenderer::GetMaterial() {
    if (!_material) {
        _material = std::make_shared<Material>("Sprite");
        _ownsInstance = true;
    } else if (!_ownsInstance) {
        _material = _material->Clone();
        _ownsInstance = true;
    }
    return *_material;
}

}  // namespace platform
