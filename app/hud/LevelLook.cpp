#include "app/hud/LevelLook.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/flow/LevelManager.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/render/DirectionalLight.h"

using namespace platform;

glm::vec3 SunTravel(const LightLook& light) {
    const float elevation = glm::radians(light.sunElevation), heading = glm::radians(light.sunHeading);
    return {std::cos(elevation) * std::sin(heading), -std::sin(elevation), std::cos(elevation) * std::cos(heading)};
}

void LevelLook::Configure(MaterialPtr ground, DirectionalLight* sun, Camera* camera, const Lights& lights) {
    _ground = std::move(ground);
    _sun = Ref<DirectionalLight>(sun);
    _camera = Ref<Camera>(camera);
    _lights = lights;
}

void LevelLook::Awake() {
    if (LevelManager* levels = LevelManager::Instance()) {
        Ref<LevelLook> self(this);
        levels->LevelLoadedEvent.Subscribe([self] {
            LevelManager* manager = LevelManager::Instance();
            if (LevelLook* look = self.Get(); look && manager && manager->HasLevelData())
                look->Apply(manager->CurrentLevelData());
        });
    }
}

void LevelLook::Apply(const LevelData& level) {
    if (_ground) {
        if (!_sceneGround) _sceneGround = _ground->GetColor();
        _ground->SetColor(level.groundColor.value_or(*_sceneGround));
    }
    const LightLook& light = _lights[static_cast<std::size_t>(level.light)];
    if (DirectionalLight* sun = _sun.Get()) {
        sun->GetTransform().SetRotation(glm::quatLookAtLH(SunTravel(light), glm::vec3(0, 1, 0)));
        sun->color = light.sun;
        sun->intensity = light.sunIntensity;
        sun->skyColor = light.ambientSky;
        sun->groundColor = light.ambientGround;
        sun->ambientIntensity = light.ambient;
    }
    if (Camera* camera = _camera.Get()) {
        camera->backgroundColor = light.skyTop;
        camera->horizonColor = light.horizon;
    }
}
