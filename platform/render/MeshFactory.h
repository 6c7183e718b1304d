#pragma once
#include "platform/render/Mesh.h"

namespace platform {

// The built-in meshes, made once and shared. Sizes follow the usual engine
// primitives so that designer scales mean the same thing:
//   Box       1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Capsule   radius 0.5, height 2 along y, centred
//   Cylinder  radius 0.5, height 2 along y, centred
//   Cone      base radius 0.5 at y = 0, apex at y = 1
//   Plane     10 x 10 on xz, facing +y
//   Quad      1 x 1 on xy, facing -z (towards a camera that looks along +z)
//   GroundQuad 1 x 1 on xz, facing +y (blob shadows, flashes)
//   PitWall   open tube of radius 1 from y = 0 down to y = -1, facing inwards,
//             with a floor disc at y = -1 facing up
// Every triangle winds so that cross(b - a, c - a) points along its outward
// normal; the renderer sets its front-face rule to match.
enum class BuiltinMesh { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad, GroundQuad, PitWall };

class MeshFactory {
public:
    static MeshPtr Get(BuiltinMesh kind);
    static const char* Name(BuiltinMesh kind);
};

}  // namespace platform
