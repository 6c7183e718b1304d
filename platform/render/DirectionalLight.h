#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"

#include <vector>

namespace platform {

// The scene's sun: light travels along its object's forward axis. With the
// soft sky-and-ground ambient it is the only light. Without one in the scene
// the renderer uses a bright default from above, behind the camera's left.
class DirectionalLight : public Component {
public:
    ~DirectionalLight() override;

    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    Color skyColor{0.78f, 0.86f, 1.0f, 1.0f};     // ambient from above
    Color groundColor{0.55f, 0.5f, 0.6f, 1.0f};   // ambient from below
    float ambientIntensity = 0.55f;

    // The first enabled light, or nullptr.
    static DirectionalLight* Main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
