#pragma once
// The player's hole: the Hole and its steering on a kinematic body, the three
// trigger volumes, the opening cut into the ground with its dark pit, a ring
// of walls under the opening that keeps fallen figures inside until they
// reach the underground volume, and the magnet's particle effect. Sizes are
// at hole scale 1; the size upgrade scales the whole object.

#include <vector>

#include "game/hole/CameraFollower.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace platform {
class FloatingJoystick;
}

class HolePrefab {
public:
    struct Settings {
        float openingRadius = 1.1f;
        // The main volume sits a little inside the rim, so a figure it takes
        // is mostly over the opening when it tips.
        float mainTriggerInset = 0.25f;
        float warningRadius = 3.0f;
        float wallDepth = 4.0f;          // how far the walls reach below the ground
        float underGroundDepth = 2.5f;   // the centre of the counting volume below the ground
        int wallSegments = 12;
        float sensitivity = 1.0f;
        platform::Ref<platform::FloatingJoystick> joystick;
        bool isPlayer = true;            // the player's hole shows a rim
    };
    static platform::Prefab Make(Settings settings);
    static platform::Prefab Make() { return Make(Settings{}); }
};
