#pragma once
#include "platform/core/Scene.h"

// The kit's playground (gobble --scene kit): a character to move with the
// floating joystick, the slide or the third-person stick, camera rigs to
// switch between, and buttons that play each feedback effect.
class KitScene {
public:
    static void Build(platform::Scene& scene);
};
