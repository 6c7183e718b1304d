#pragma once
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace platform {

// A picture: a rectangle of a texture (often a shared atlas, so UI images batch).
struct Sprite {
    std::string name;
    TexturePtr texture;
    glm::vec2 uvMin{0.0f};  // lower-left, v up
    glm::vec2 uvMax{1.0f};
    glm::vec2 size{0.0f};  // pixels, for "native size"
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace platform
