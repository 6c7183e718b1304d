/*
 * Hands out the renderer's own material and tells the registry when that swaps the pointer.
 */
#include "platform/render/MeshRenderer.h"

namespace platform {

Material& MeshRenderer::GetMaterial() {
    const Material* before = _material.get();
    Material& own = Material::OwnInstance(_material, _ownsInstance, "Material");
    if (&own != before) RenderRegistry<MeshRenderer>::Touch(this);
    return own;
}

}  // namespace platform
