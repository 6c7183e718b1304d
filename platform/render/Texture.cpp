/*
 * Gives a newly constructed texture a zero-filled buffer of width times height times four bytes,
 * or one for R8, and an id from a shared atomic counter.
 */
#include "platform/render/Texture.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<std::uint64_t> g_nextTextureId{1};
}  // namespace

Texture::Texture(std::string name, int width, int height, Format format)
    : _name(std::move(name)), _width(width), _height(height), _format(format),
      _pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * (format == Format::Rgba8 ? 4u : 1u), 0),
      _id(g_nextTextureId++) {}

}  // namespace platform
