#pragma once

namespace platform {

// How Rigidbody::AddForce reads its vector.
enum class ForceMode {
    Force,           // newtons, over the next physics step (mass matters)
    Acceleration,    // m/s², over the next physics step (mass ignored)
    Impulse,         // N·s, at once (mass matters)
    VelocityChange,  // m/s, at once (mass ignored)
};

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // as PhysicsSettings::queriesHitTriggers says
    Ignore,
    Collide,
};

}  // namespace platform
