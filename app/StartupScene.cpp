#include "app/StartupScene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

// Opens the game scene once the start-up scene has run a frame.
class OpenGameScene : public platform::Component {
public:
    void Update() override {
        if (_requested) return;
        _requested = true;
        platform::SceneManager::LoadScene(1);
    }

private:
    bool _requested = false;
};

}  // namespace

void BuildStartupScene(platform::Scene& scene) {
    scene.CreateGameObject("Startup").AddComponent<OpenGameScene>();
}
