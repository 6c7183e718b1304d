#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// An image on the CPU, rows top first, RGBA8 (or one channel for coverage masks such as the
// glyph atlas). The renderer uploads it on first use and again whenever
// GetVersion() changes, so a texture can grow as glyphs are added. The upload
// flips the rows, so texture coordinates have v = 1 at the top row.
class Texture {
public:
    enum class Format { Rgba8, R8 };

    Texture(std::string name, int width, int height, Format format = Format::Rgba8);

    const std::string& GetName() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    Format GetFormat() const { return _format; }
    int Channels() const { return _format == Format::Rgba8 ? 4 : 1; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    std::vector<std::uint8_t>& EditPixels() {
        ++_version;
        return _pixels;
    }
    std::uint64_t GetVersion() const { return _version; }
    // Unique for the run, unlike an address that a later texture may reuse.
    std::uint64_t GetId() const { return _id; }
    bool IsFilterPoint() const { return _point; }
    void SetFilterPoint(bool point) { _point = point; }

private:
    std::string _name;
    int _width;
    int _height;
    Format _format;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 1;
    std::uint64_t _id;
    bool _point = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace platform
