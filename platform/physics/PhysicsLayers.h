#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The project's collision layers: up to 32 named layers and which pairs of
// them collide (a symmetric matrix), and which colliding pairs meet only as
// solids, with no trigger between them. One table for the whole program, read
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
    // Bit i set when a trigger on `layer` meets layer i (or a trigger on
    // layer i meets `layer`): the collision mask less the pairs that meet
    // only as solids.
    static std::uint32_t TriggerMask(int layer);
    static void SetCollision(int a, int b, bool collide);  // for tests and tools

private:
    struct Table {
        std::array<std::string, Count> names;
        std::array<std::uint32_t, Count> masks{};
        std::array<std::uint32_t, Count> noTriggers{};
        bool loaded = false;
    };
    static Table& Current();
    static Table Parse(const std::filesystem::path& file);
};

}  // namespace platform
