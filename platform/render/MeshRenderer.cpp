/*
 * Hands out a renderer's own material, with Material::OwnInstance updating pointer and flag.
 */
#include "platform/render/MeshRenderer.h"

namespace platform {

Material& MeshRenderer::GetMaterial() { return Material::OwnInstance(_material, _ownsInstance, "Material"); }

}  // namespace platform
