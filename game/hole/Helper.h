#pragma once
#include <optional>

#include <glm/vec3.hpp>

// Ground queries shared by the hole and the power-ups.
class Helper {
public:
    static constexpr float RayLength = 100.0f;

    // A ground point the main camera sees (the middle of the screen), or the
    // zero point when the ray meets no ground.
    static glm::vec3 GetVisibleRandomPositionOnGround();
    // The ground's height under the screen's lower-left corner, measured once
    // per run (0 when the ray meets no ground).
    static float GetGroundY();
    // Forgets the measured height (a new run, a test).
    static void ResetGroundY() { _groundY.reset(); }

private:
    static inline std::optional<float> _groundY;
};
