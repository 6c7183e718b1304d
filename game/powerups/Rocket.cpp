#include "game/powerups/Rocket.h"

#include <vector>

#include <glm/glm.hpp>

#include "game/hole/Helper.h"
#include "game/powerups/PowerUpTargets.h"
#include "game/targets/HoleTarget.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

void Rocket::Configure(const Wiring& wiring) {
    _speed = wiring.speed;
    _explosion = wiring.explosion;
    _explosionWave = wiring.explosionWave;
}

void Rocket::Update() {
    if (_exploded) return;
    platform::Transform& transform = GetTransform();
    transform.SetPosition(transform.GetPosition() - transform.Up() * (_speed * platform::Time::DeltaTime()));
    if (transform.GetPosition().y < Helper::GetGroundY()) Explode();
}

void Rocket::Explode() {
    _exploded = true;
    const HoleUpgrades* upgrades = HoleUpgrades::Instance();
    const float radius = upgrades ? upgrades->GetValue(HoleUpgradeType::RocketRadius) : 0.0f;
    const glm::vec3 point = GetTransform().GetPosition();

    if (radius > 0.0f) {
        // Every rocket's blast shares one list's room (a blast inside a blast would take a fresh one).
        static std::vector<platform::RaycastHit> spare;
        std::vector<platform::RaycastHit> hits = std::move(spare);
        platform::Physics::SphereCastAll(hits, point, radius, glm::vec3(0.0f, 1.0f, 0.0f), radius, BlastLayerMask);
        for (const platform::RaycastHit& hit : hits) {
            if (!hit.collider) continue;
            HoleTarget* target = PowerUpTargets::Of(*hit.collider);
            // A target on its way into the hole stays there.
            if (!target || PowerUpTargets::IsTakenByHole(*target)) continue;
            target->ApplyExplosionForce(point, radius);
        }
        spare = std::move(hits);
    }

    if (_explosionWave) _explosionWave->SetLocalScale(glm::vec3(radius));
    if (_explosion) {
        _explosion->GetTransform().SetParent(nullptr, true);
        _explosion->Play();
        platform::Destroy(_explosion->GetGameObject(), ExplosionLifetime);
    }
    platform::Destroy(GetGameObject());
}
