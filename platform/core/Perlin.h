#pragma once

namespace platform {

// Two-dimensional gradient noise, smooth (C2 fade) and deterministic, repeating
// every 256 units. Values lie in [0, 1]; integer lattice points give exactly 0.5.
// Non-finite input gives 0.5.
class Perlin {
public:
    static float Noise(float x, float y);
};

}  // namespace platform
