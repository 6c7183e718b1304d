/*
 * Holds the process-wide physics settings and reads them from JSON. Load returns a checked copy
 * and changes nothing shared; Use makes a copy current and marks it loaded, which stops the
 * PhysicsSystem constructor from loading world.json over it.
 */
#include "platform/physics/PhysicsSettings.h"

#include <string>
#include <vector>

#include "platform/core/DataFile.h"

#include "platform/physics/PhysicsLayers.h"

namespace platform {

namespace {
bool g_loaded = false;
}

namespace {
PhysicsSettings& Mutable() {
    // Built on the first call, so it is ready even when asked for during static initialisation.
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
    const DataReader doc = DataReader::Load(file);
    if (!doc.Json().is_object()) doc.Fail("", "must be an object, not a list or a value");
    // Starts from the defaults; a missing key passes the value already here through as the
    // fallback.
    PhysicsSettings s;
    if (doc.Has("gravity")) {
        const std::vector<float> g = doc.FloatList("gravity");
        if (g.size() != 3) doc.Fail("gravity", "must be three numbers, not " + std::to_string(g.size()));
        s.gravity = {g[0], g[1], g[2]};
    }
    s.solverIterations = doc.Int("solverIterations", s.solverIterations);
    if (s.solverIterations < 1 || s.solverIterations > 100)
        doc.Fail("solverIterations", "must be from 1 to 100, not " + std::to_string(s.solverIterations));
    s.queriesHitTriggers = doc.Bool("queriesHitTriggers", s.queriesHitTriggers);
    s.deactivationTime = doc.Float("deactivationTime", s.deactivationTime);
    if (s.deactivationTime < 0.0f) doc.Fail("deactivationTime", "must be a number of seconds, 0 or more");
    s.splitImpulse = doc.Bool("splitImpulse", s.splitImpulse);
    return s;
}

void PhysicsSettings::LoadDefaultAssets() {
    // Bad data throws out of Load before Use runs, so the current settings survive.
    Use(Load(PhysicsLayers::DefaultAssetsDir() / "physics" / "world.json"));
}

}  // namespace platform
