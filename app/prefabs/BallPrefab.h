#pragma once
// The balls power-up's ball: a beach ball on a kinematic trigger (layer
// "Ball") that meets figures and other balls; its view spins as it rolls.
// Diameter 1.2 at scale 1; the ball size upgrade scales the whole object.

#include "platform/core/Prefab.h"

class BallPrefab {
public:
    static constexpr float Radius = 0.6f;
    static platform::Prefab Make();
};
