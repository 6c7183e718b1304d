#pragma once
// Figures standing in a grid on the ground, animated (most idle, every
// fourth running on the spot), as a level holds them before the hole comes:
// the engine's whole frame, animation and physics, at 60 frames a second.

#include <cmath>
#include <memory>

#include "app/prefabs/Figure.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsSettings.h"

namespace bench {

class StandingFiguresScene {
public:
    // `animated` false: the animators are off, leaving the physics and the
    // engine's own frame (what the figures cost besides their animation).
    explicit StandingFiguresScene(int count, bool animated = true) {
        platform::PhysicsSettings::LoadDefaultAssets();
        _engine = std::make_unique<platform::Engine>();
        platform::GameObject& ground = _engine->CreateGameObject("Ground");
        ground.SetLayer(platform::LayerMask::NameToLayer("Ground"));
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<platform::BoxCollider>().SetSize({400, 1, 400});
        platform::Prefab prefab = Figure::MakePrefab();
        const int columns = int(std::ceil(std::sqrt(float(count))));
        for (int i = 0; i < count; ++i) {
            glm::vec3 at((float(i % columns) - columns * 0.5f) * 1.3f, 0.0f, float(i / columns) * 1.3f);
            platform::GameObject& root = _engine->Instantiate(prefab, at, glm::quat(1, 0, 0, 0));
            auto* animator = root.GetComponent<platform::Animator>();
            if (i % 4 == 3) animator->SetFloat("Speed", 1.5f);
            if (!animated) animator->SetEnabled(false);
        }
        _engine->RunFrames(5);  // wake-ups, first transitions
    }

    void Frame() { _engine->RunFrame(); }

private:
    std::unique_ptr<platform::Engine> _engine;
};

}  // namespace bench
