#include "app/KitScene.h"

#include "platform/core/Camera.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/Material.h"

using namespace platform;

void KitScene::Build(Scene& scene) {
    GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.GetTransform().SetPosition({0.0f, 11.0f, -10.0f});
    camera.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.GetTransform().SetLocalScale({40.0f, 1.0f, 60.0f});
    ground.AddComponent<GroundRenderer>(Material::Create("Ground", {0.62f, 0.86f, 0.48f}));
}
