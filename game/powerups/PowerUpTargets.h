#pragma once

class HoleTarget;
namespace platform {
class Collider;
}

// Which targets a power-up may knock about.
class PowerUpTargets {
public:
    // The target a collider belongs to (on its object or above), or null.
    static HoleTarget* Of(const platform::Collider& collider);
    // A target the hole has caught (it falls on the hole's layer, is pulled
    // in or rides with the hole) or already swallowed. Knocking it down would
    // stand it up again, out of the hole.
    static bool IsTakenByHole(const HoleTarget& target);
};
