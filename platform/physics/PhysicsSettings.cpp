#include "platform/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/DataFile.h"

#include "platform/physics/PhysicsLayers.h"

namespace platform {

namespace {
bool g_loaded = false;
}

namespace {
PhysicsSettings& Mutable() {
    static PhysicsSettings settings;
    return settings;
}
}  // namespace

const PhysicsSettings& PhysicsSettings::Current() { return Mutable(); }

void PhysicsSettings::Use(const PhysicsSettings& settings) {
    Mutable() = settings;
    g_loaded = true;
}

bool PhysicsSettings::IsLoaded() { return g_loaded; }

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file) {
    // Keys (all optional, defaults above): "gravity" [x, y, z],
    // "solverIterations" 1..100, "queriesHitTriggers" bool,
    // "deactivationTime" seconds >= 0, "splitImpulse" bool.
    const std::string where = file.string();
    // Missing files and JSON syntax errors come back as DataErrors with the line.
    const DataReader reader = DataReader::Load(file);
    const nlohmann::json& doc = reader.Json();
    if (!doc.is_object()) throw DataError(where, "", "must hold an object");
    PhysicsSettings s;
    auto fail = [&where](const char* field, const char* what) {
        throw DataError(where, field, what);
    };
    if (doc.contains("gravity")) {
        const auto& g = doc["gravity"];
        if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number())
            fail("gravity", "must be three numbers");
        s.gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
    }
    if (doc.contains("solverIterations")) {
        const auto& v = doc["solverIterations"];
        if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 100) fail("solverIterations", "must be an integer from 1 to 100");
        s.solverIterations = v.get<int>();
    }
    if (doc.contains("queriesHitTriggers")) {
        if (!doc["queriesHitTriggers"].is_boolean()) fail("queriesHitTriggers", "must be true or false");
        s.queriesHitTriggers = doc["queriesHitTriggers"].get<bool>();
    }
    if (doc.contains("deactivationTime")) {
        const auto& v = doc["deactivationTime"];
        if (!v.is_number() || v.get<float>() < 0.0f) fail("deactivationTime", "must be a number of seconds, 0 or more");
        s.deactivationTime = v.get<float>();
    }
    if (doc.contains("splitImpulse")) {
        if (!doc["splitImpulse"].is_boolean()) fail("splitImpulse", "must be true or false");
        s.splitImpulse = doc["splitImpulse"].get<bool>();
    }
    return s;
}

void PhysicsSettings::LoadDefaultAssets() {
    Use(Load(PhysicsLayers::DefaultAssetsDir() / "physics" / "world.json"));
}

}  // namespace platform
