#pragma once
// The rockets power-up's rocket: a red body with a nose pointing down, fins
// and a smoke trail; its explosion (fire, flying debris and a shock wave on
// the ground) rides along inside it until the blast frees it.

#include "platform/core/Prefab.h"

class RocketPrefab {
public:
    // `speed`: the fall, world units per second.
    static platform::Prefab Make(float speed);
};
