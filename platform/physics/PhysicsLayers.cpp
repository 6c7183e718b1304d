/*
 * Holds the program's one layer table and answers which layers meet, as 32-bit masks. Parse builds
 * a complete Table from JSON, names first and then the pairs that refer to them; Load replaces the
 * shared one with it. The lookups go through Current(), which fills the table on first use.
 * PhysicsSystem copies a collision mask into an object's broadphase proxy when the object enters
 * the world, but reads trigger masks live while filtering pairs.
 */
#include "platform/physics/PhysicsLayers.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/DataFile.h"

namespace platform {


PhysicsLayers::Table& PhysicsLayers::Current() {
    // The table of the assets root until someone loads another, so that layer
    // names resolve before any physics object exists.
    static Table table = [] {
        try {
            return Parse(DefaultAssetsDir() / "physics" / "layers.json");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            // `loaded` stays false in this fallback, so PhysicsSystem's constructor loads the file
            // again, and there a failure is thrown to the caller.
            Table t;
            t.names[0] = "Default";
            t.masks[0] = 1u;
            return t;
        }
    }();
    return table;
}

std::filesystem::path PhysicsLayers::DefaultAssetsDir() { return Assets::Root(); }

// Parse finishes before the assignment, so a throw leaves the old table whole.
void PhysicsLayers::Load(const std::filesystem::path& file) { Current() = Parse(file); }

PhysicsLayers::Table PhysicsLayers::Parse(const std::filesystem::path& file) {
    // Keys: "layers" (list of {"index": 0..31, "name": text}), "collisions"
    // (object: layer name -> list of layer names it collides with; listing a
    // pair once is enough, the matrix is made symmetric), "solidOnly" (the
    // same form: pairs of layers that meet as solids only, a trigger on
    // either side ignores the other; symmetric as well).
    const DataReader doc = DataReader::Load(file);
    Table t;
    const DataReader layers = doc.Child("layers");
    if (!layers.Json().is_array()) layers.Fail("", "must be a list, not an object");
    for (std::size_t i = 0; i < layers.Size(); ++i) {
        const DataReader entry = layers.At(i);
        const int index = entry.Int("index");
        const std::string name = entry.String("name");
        if (index < 0 || index >= Count)
            entry.Fail("index", "must be from 0 to 31, not " + std::to_string(index));
        if (name.empty()) entry.Fail("name", "must not be empty");
        if (!t.names[index].empty()) entry.Fail("index", std::to_string(index) + " is given twice");
        // Unnamed slots hold empty strings and cannot match, since an empty name was refused
        // above.
        for (const auto& other : t.names) {
            if (other == name) entry.Fail("name", "\"" + name + "\" is given twice");
        }
        t.names[index] = name;
    }
    auto indexOf = [&t](const std::string& name) {
        for (int i = 0; i < Count; ++i)
            if (t.names[i] == name) return i;
        return -1;
    };
    auto pairs = [&](const char* key, std::array<std::uint32_t, Count>& masks) {
        // Both pair lists are optional; a missing one leaves its masks at zero, so without
        // "collisions" no layers collide.
        if (!doc.Has(key)) return;
        const DataReader table = doc.Child(key);
        if (!table.Json().is_object()) table.Fail("", "must be an object, not a list");
        for (const auto& [name, list] : table.Json().items()) {
            const int a = indexOf(name);
            if (a < 0) table.Fail(name, "names unknown layer \"" + name + "\"");
            const DataReader others = table.Child(name);
            for (std::size_t i = 0; i < others.Size(); ++i) {
                const DataReader other = others.At(i);
                if (!other.Json().is_string()) other.Fail("", "must be a layer name (a text)");
                const std::string otherName = other.Json().get<std::string>();
                const int b = indexOf(otherName);
                if (b < 0) other.Fail("", "names unknown layer \"" + otherName + "\"");
                // Both directions are set: for a = 0 and b = 3, masks[0] gains 8 and masks[3]
                // gains 1. A layer paired with itself sets the same bit twice.
                masks[a] |= 1u << b;
                masks[b] |= 1u << a;
            }
        }
    };
    pairs("collisions", t.masks);
    pairs("solidOnly", t.noTriggers);
    t.loaded = true;
    return t;
}

void PhysicsLayers::LoadDefaultAssets() { Load(DefaultAssetsDir() / "physics" / "layers.json"); }

bool PhysicsLayers::IsLoaded() { return Current().loaded; }

// Returns a reference into the shared table, so a later Load changes the text behind it.
const std::string& PhysicsLayers::Name(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= Count) return none;
    return Current().names[layer];
}

int PhysicsLayers::Index(std::string_view name) {
    // Without this an empty name would match the first unnamed slot.
    if (name.empty()) return -1;
    const Table& t = Current();
    for (int i = 0; i < Count; ++i)
        if (t.names[i] == name) return i;
    return -1;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) {
    if (layer < 0 || layer >= Count) return 0;
    return Current().masks[layer];
}

std::uint32_t PhysicsLayers::TriggerMask(int layer) {
    if (layer < 0 || layer >= Count) return 0;
    // With masks 1011 and noTriggers 0010 the result is 1001. A solid-only pair that does not
    // collide adds nothing.
    return Current().masks[layer] & ~Current().noTriggers[layer];
}

bool PhysicsLayers::Collide(int a, int b) {
    // Only b needs a check here, as a shift by 32 or more is undefined; CollisionMask gives 0 for
    // a bad a.
    if (b < 0 || b >= Count) return false;
    return (CollisionMask(a) >> b) & 1u;
}

// Solid-only marks are left alone, so a pair switched off and on again still ignores triggers.
// Objects already in the world keep their copied mask until they are added again or change layer.
void PhysicsLayers::SetCollision(int a, int b, bool collide) {
    if (a < 0 || a >= Count || b < 0 || b >= Count) return;
    Table& t = Current();
    if (collide) {
        t.masks[a] |= 1u << b;
        t.masks[b] |= 1u << a;
    } else {
        t.masks[a] &= ~(1u << b);
        t.masks[b] &= ~(1u << a);
    }
}

}  // namespace platform
