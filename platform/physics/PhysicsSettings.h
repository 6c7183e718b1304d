#pragma once
#include <filesystem>
#include <glm/vec3.hpp>

namespace platform {

// World-wide physics tuning, read from assets/physics/world.json. A physics
// world takes the values current when it is created. The defaults are Bullet's.
struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = 10;
    // Whether ray casts, sweeps and overlaps see trigger colliders, unless a
    // query asks otherwise.
    bool queriesHitTriggers = true;
    // Seconds a body must stay under its sleep thresholds before it sleeps.
    float deactivationTime = 2.0f;
    // Resolves penetration apart from velocity, so deep contacts do not
    // launch bodies.
    bool splitImpulse = true;

    // Throws std::runtime_error naming the file and the field on bad data.
    static PhysicsSettings Load(const std::filesystem::path& file);
    static const PhysicsSettings& Current();
    // Makes `settings` current for worlds created from now on.
    static void Use(const PhysicsSettings& settings);
    static void LoadDefaultAssets();  // assets/physics/world.json of the source tree
    static bool IsLoaded();
};

}  // namespace platform
