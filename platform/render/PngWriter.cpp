/*
 * Checks the pixel buffer, then has stb_image_write encode it.
 */
#include "platform/render/PngWriter.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace platform {

std::string PngWriter::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Widened before multiplying, so large sizes cannot overflow int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return "no image to write";
    // Cleared so that a failure does not report some earlier call's error.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return {};
}

}  // namespace platform
