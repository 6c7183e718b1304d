#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The project's collision layers: up to 32 named layers and which pairs of
// them collide (a symmetric matrix). One table for the whole program, read
// from assets/physics/layers.json; until then only "Default" (layer 0) exists
// and it collides with itself.
class PhysicsLayers {
public:
    static constexpr int Count = 32;

    // Reads a layers file. Throws std::runtime_error naming the file and the
    // field on bad data; the current table is kept then.
    static void Load(const std::filesystem::path& file);
    // The table under the assets root (Assets::Root()); loaded on first use of
    // the physics when nothing was.
    static void LoadDefaultAssets();
    static bool IsLoaded();
    static std::filesystem::path DefaultAssetsDir();  // Assets::Root()

    static const std::string& Name(int layer);  // empty for unnamed or out of range
    static int Index(std::string_view name);    // -1 when unknown
    // Bit i set when `layer` collides with layer i.
    static std::uint32_t CollisionMask(int layer);
    static bool Collide(int a, int b);
    static void SetCollision(int a, int b, bool collide);  // for tests and tools

private:
    struct Table {
        std::array<std::string, Count> names;
        std::array<std::uint32_t, Count> masks{};
        bool loaded = false;
    };
    static Table& Current();
    static Table Parse(const std::filesystem::path& file);
};

}  // namespace platform
