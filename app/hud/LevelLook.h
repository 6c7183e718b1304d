#pragma once
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/hud/PresentationData.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace platform {
class Camera;
class DirectionalLight;
class GameObject;
class Transform;
}  // namespace platform

// Where the light travels: down at `sunElevation`, toward `sunHeading`.
glm::vec3 SunTravel(const LightLook& light);

// Dresses every level as it loads: the ground takes the level's own colour, or
// the one the scene opened with when it has none, and the sun, the ambient and
// the sky take the level's light.
class LevelLook : public platform::Component {
public:
    using Lights = std::array<LightLook, std::size(LevelLightNames)>;

    // `scenery`: where the levels' props are built (the level container).
    void Configure(platform::MaterialPtr ground, platform::DirectionalLight* sun, platform::Camera* camera,
                   platform::Transform* scenery, const Lights& lights);

    void Apply(const LevelData& level);

    // Subscribes to the level loads; the level manager is awake by then.
    void Awake() override;

private:
    // Props share their materials (and levels share them), so a muted one is
    // remembered with its own colour and given it back at the next level.
    void MuteProps(float saturation);

    platform::MaterialPtr _ground;
    platform::Ref<platform::GameObject> _scenery;
    std::vector<std::pair<platform::MaterialPtr, platform::Color>> _muted;
    platform::Ref<platform::DirectionalLight> _sun;
    platform::Ref<platform::Camera> _camera;
    Lights _lights{};
    // The scene's own pick, taken at the first level, before any level's colour.
    std::optional<platform::Color> _sceneGround;
};
