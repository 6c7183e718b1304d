#pragma once
// The lightnings power-up's looks: a jagged, flickering bolt between two
// anchors, and the flash where it meets the ground (sparks thrown out in a
// ring and a bright disc that fades), which plays by itself when made.

#include "platform/core/Prefab.h"

class LightningPrefab {
public:
    static platform::Prefab Make();
    static platform::Prefab MakeGroundFlash();
};
