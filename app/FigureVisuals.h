#pragma once
#include "platform/render/Material.h"

namespace platform {
class Transform;
}

// The figure's look: one capsule per bone of the mannequin (a round head),
// sized from the rig's colliders, in the body material with skin-coloured
// head and hands, and a blob shadow that follows the hips. Bones the root
// already has (a physics figure) get the visuals; missing ones are made, so a
// bare root becomes a standing, bone-shaped stand-in.
class FigureVisuals {
public:
    static void Attach(platform::Transform& root, const platform::MaterialPtr& body, const platform::MaterialPtr& skin);
};
