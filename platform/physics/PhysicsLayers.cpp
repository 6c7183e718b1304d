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
            Table t;
            t.names[0] = "Default";
            t.masks[0] = 1u;
            return t;
        }
    }();
    return table;
}

std::filesystem::path PhysicsLayers::DefaultAssetsDir() { return Assets::Root(); }

void PhysicsLayers::Load(const std::filesystem::path& file) { Current() = Parse(file); }

PhysicsLayers::Table PhysicsLayers::Parse(const std::filesystem::path& file) {
    // Keys: "layers" (array of {"index": 0..31, "name": text}), "collisions"
    // (object: layer name -> array of layer names it collides with; listing a
    // pair once is enough, the matrix is made symmetric).
    const std::string where = file.string();
    // Missing files and JSON syntax errors come back as DataErrors with the line.
    const DataReader reader = DataReader::Load(file);
    const nlohmann::json& doc = reader.Json();
    Table t;
    if (!doc.contains("layers") || !doc["layers"].is_array())
        throw DataError(where, "", "\"layers\" must be an array");
    for (const auto& entry : doc["layers"]) {
        if (!entry.is_object() || !entry.contains("index") || !entry["index"].is_number_integer() ||
            !entry.contains("name") || !entry["name"].is_string())
            throw DataError(where, "", "\"layers\" entries need an integer \"index\" and a \"name\"");
        int index = entry["index"].get<int>();
        std::string name = entry["name"].get<std::string>();
        if (index < 0 || index >= Count)
            throw DataError(where, "", "\"layers\" index " + std::to_string(index) + " is outside 0..31");
        if (name.empty()) throw DataError(where, "", "\"layers\" name of layer " + std::to_string(index) + " is empty");
        if (!t.names[index].empty())
            throw DataError(where, "", "\"layers\" index " + std::to_string(index) + " is given twice");
        for (const auto& other : t.names) {
            if (other == name) throw DataError(where, "", "\"layers\" name \"" + name + "\" is given twice");
        }
        t.names[index] = name;
    }
    auto indexOf = [&t](const std::string& name) {
        for (int i = 0; i < Count; ++i)
            if (t.names[i] == name) return i;
        return -1;
    };
    if (doc.contains("collisions")) {
        const auto& collisions = doc["collisions"];
        if (!collisions.is_object()) throw DataError(where, "", "\"collisions\" must be an object");
        for (const auto& [name, list] : collisions.items()) {
            int a = indexOf(name);
            if (a < 0) throw DataError(where, "", "\"collisions\" names unknown layer \"" + name + "\"");
            if (!list.is_array()) throw DataError(where, "", "\"collisions." + name + "\" must be an array");
            for (const auto& otherName : list) {
                int b = otherName.is_string() ? indexOf(otherName.get<std::string>()) : -1;
                if (b < 0)
                    throw DataError(where, "", "\"collisions." + name + "\" names unknown layer " + otherName.dump());
                t.masks[a] |= 1u << b;
                t.masks[b] |= 1u << a;
            }
        }
    }
    t.loaded = true;
    return t;
}

void PhysicsLayers::LoadDefaultAssets() { Load(DefaultAssetsDir() / "physics" / "layers.json"); }

bool PhysicsLayers::IsLoaded() { return Current().loaded; }

const std::string& PhysicsLayers::Name(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= Count) return none;
    return Current().names[layer];
}

int PhysicsLayers::Index(std::string_view name) {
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

bool PhysicsLayers::Collide(int a, int b) {
    if (b < 0 || b >= Count) return false;
    return (CollisionMask(a) >> b) & 1u;
}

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
