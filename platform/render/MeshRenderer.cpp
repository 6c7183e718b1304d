#include "platform/render/MeshRenderer.h"

namespace platform {

Material& MeshRenderer::GetMaterial() {
    if (!_material) {
        _material = std::make_shared<Material>();
        _ownsInstance = true;
    } else if (!_ownsInstance) {
        _material = _material->Clone();
        _ownsInstance = true;
    }
    return *_material;
}

}  // namespace platform
