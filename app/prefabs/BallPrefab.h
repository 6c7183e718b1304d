#pragma once
// The balls power-up's ball: a beach ball on a kinematic trigger (layer
// "Ball") that meets figures and other balls; its view spins as it rolls.
// `radius` at scale 1; the ball size upgrade scales the whole object.

#include "platform/core/Prefab.h"

class BallPrefab {
public:
    static platform::Prefab Make(float radius);
};
