#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes RGBA rows (top row first) as a PNG. Returns an empty string on
// success, else what went wrong.
class PngWriter {
public:
    static std::string Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
};

}  // namespace platform
