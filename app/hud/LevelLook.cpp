/*
 * Recolours the scene from each level's data. Awake subscribes to the level load, which calls
 * Apply; Apply sets the ground, sun and camera colours and then has MuteProps grey the scenery's
 * materials. Those materials are changed in place, so the original colours are kept here and put
 * back before the next change.
 */
#include "app/hud/LevelLook.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/flow/LevelManager.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

// Gives a unit vector. Elevation 90 points straight down, (0, -1, 0); elevation 30 with heading 90
// gives about (0.87, -0.5, 0).
glm::vec3 SunTravel(const LightLook& light) {
    const float elevation = glm::radians(light.sunElevation), heading = glm::radians(light.sunHeading);
    return {std::cos(elevation) * std::sin(heading), -std::sin(elevation), std::cos(elevation) * std::cos(heading)};
}

void LevelLook::Configure(MaterialPtr ground, DirectionalLight* sun, Camera* camera, Transform* scenery,
                          const Lights& lights) {
    _ground = std::move(ground);
    _scenery = Ref<GameObject>(scenery ? &scenery->GetGameObject() : nullptr);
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
        // Must be read before the first SetColor below, or a level's colour would be taken for the
        // scene's own.
        if (!_sceneGround) _sceneGround = _ground->GetColor();
        _ground->SetColor(level.groundColor.value_or(*_sceneGround));
    }
    // The light's enum value is the index, so the table has to keep the enum's order.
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
    MuteProps(light.propSaturation);
}

void LevelLook::MuteProps(float saturation) {
    // Restoring comes before the early return, so a level at full saturation gets its colours
    // back, and muting never builds on an already muted colour.
    for (auto& [material, own] : _muted) material->SetColor(own);
    _muted.clear();
    GameObject* scenery = _scenery.Get();
    if (!scenery || saturation >= 1.0f) return;
    for (MeshRenderer* piece : scenery->GetComponentsInChildren<MeshRenderer>()) {
        const MaterialPtr& material = piece->GetSharedMaterial();
        // Unlit parts (a lamp's glow) are lights themselves: they stay.
        if (!material || material->GetShading() != MeshShading::Lit ||
            std::any_of(_muted.begin(), _muted.end(), [&](const auto& m) { return m.first == material; }))
            continue;
        const Color own = material->GetColor();
        // Toward the grey of the colour's own brightness, so a prop's light and dark parts stay.
        const float grey = 0.2126f * own.r + 0.7152f * own.g + 0.0722f * own.b;
        // At saturation 0.5, pure red has grey 0.2126 and becomes about (0.61, 0.11, 0.11); 0
        // would give plain grey.
        auto mute = [&](float c) { return grey + (c - grey) * saturation; };
        material->SetColor({mute(own.r), mute(own.g), mute(own.b), own.a});
        // Remembering the material also makes the check above skip it when another piece shares
        // it.
        _muted.emplace_back(material, own);
    }
}
