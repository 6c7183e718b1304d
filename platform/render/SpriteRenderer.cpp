/*
 * Hands out a sprite's own material, with Material::OwnInstance updating pointer and flag.
 */
#include "platform/render/SpriteRenderer.h"

namespace platform {

Material& SpriteRenderer::GetMaterial() { return Material::OwnInstance(_material, _ownsInstance, "Sprite"); }

}  // namespace platform
