#pragma once
// The same ragdoll drop built from the engine's components (the figure
// prefab with its ragdoll switched on) and stepped by the engine's frame
// loop, one physics step per frame.

#include <memory>
#include <vector>

#include "RagdollDrop.h"
#include "app/prefabs/Figure.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace bench {

// Which settings the engine runs with: Bullet's defaults (to compare with
// the raw world) or the game's tuning (assets/physics/world.json and the
// figure's body settings).
enum class Tuning { BulletDefaults, Game };

class EngineRagdollScene {
public:
    EngineRagdollScene(const DropSettings& settings, Tuning tuning) {
        if (tuning == Tuning::BulletDefaults) {
            platform::PhysicsSettings s;
            s.solverIterations = settings.solverIterations;
            s.deactivationTime = settings.deactivationTime;
            platform::PhysicsSettings::Use(s);
        } else {
            platform::PhysicsSettings::LoadDefaultAssets();
        }
        platform::EngineConfig config;
        config.fixedFrameDelta = FixedStep;  // one physics step per frame
        _engine = std::make_unique<platform::Engine>(config);

        platform::GameObject& ground = _engine->CreateGameObject("Ground");
        ground.SetLayer(platform::LayerMask::NameToLayer("Ground"));
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<platform::BoxCollider>().SetSize({2 * GroundHalfSize, 1, 2 * GroundHalfSize});

        platform::Prefab prefab = Figure::MakePrefab();
        for (const DropPose& pose : DropPoses(settings.ragdolls)) {
            platform::GameObject& root = _engine->Instantiate(prefab, pose.position, pose.rotation);
            FigureParts parts = Figure::Find(root);
            Figure::SetRagdollActive(parts, true);
            for (platform::Rigidbody* rb : parts.bodies) {
                if (tuning == Tuning::BulletDefaults) {
                    rb->SetDrag(settings.linearDamping);
                    rb->SetAngularDrag(settings.angularDamping);
                    rb->SetSleepThresholds(settings.linearSleep, settings.angularSleep);
                    rb->SetRollingFriction(0.0f);
                }
                rb->SetFriction(settings.friction);
            }
            parts.MainBody()->SetVelocity(pose.velocity);
            parts.MainBody()->SetAngularVelocity(pose.spin);
            _figures.push_back(parts);
        }
    }

    ~EngineRagdollScene() {
        _engine.reset();
        platform::PhysicsSettings::LoadDefaultAssets();
    }

    void Step() { _engine->RunFrame(); }

    int AwakeBodies() const {
        int n = 0;
        for (const FigureParts& f : _figures)
            for (platform::Rigidbody* rb : f.bodies) n += rb->IsSleeping() ? 0 : 1;
        return n;
    }

private:
    std::unique_ptr<platform::Engine> _engine;
    std::vector<FigureParts> _figures;
};

}  // namespace bench
