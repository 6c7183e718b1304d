/*
 * Flies a rocket down to the ground, where it pushes nearby targets and plays its blast. A kept
 * rocket is reused: Explode marks it spent, LateUpdate switches it off, SwitchOffExplosionIfDue
 * later brings the blast back under it, and then IsReady allows Relaunch. A rocket that is not
 * kept is destroyed on impact. The blast lives outside the rocket while it plays, and
 * _explosionOffAt at 0 or above marks that time.
 */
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
    if (_explosion) {
        const platform::Transform& t = _explosion->GetTransform();
        _explosionObject = platform::Ref<platform::GameObject>(_explosion->GetGameObject());
        // The blast's local placement is remembered here because it leaves the rocket when it
        // plays and must return to the same spot.
        _explosionPosition = t.GetLocalPosition();
        _explosionRotation = t.GetLocalRotation();
        _explosionScale = t.GetLocalScale();
    }
}

// The rocket's object goes off well before its blast ends, so both are checked; relaunching
// earlier would pull the blast from a scene still showing it.
bool Rocket::IsReady() const { return _kept && _explosionOffAt < 0.0f && !GetGameObject().IsActiveSelf(); }

void Rocket::SwitchOffExplosionIfDue() {
    // By now the rocket's own object is normally off, so its Update cannot do this; the owner has
    // to call it.
    if (_explosionOffAt < 0.0f || platform::Time::GetTime() < _explosionOffAt) return;
    _explosionOffAt = -1.0f;
    platform::GameObject* explosion = _explosionObject.Get();
    if (!explosion) return;
    explosion->SetActive(false);
    platform::Transform& t = explosion->GetTransform();
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition(_explosionPosition);
    t.SetLocalRotation(_explosionRotation);
    t.SetLocalScale(_explosionScale);
}

void Rocket::Relaunch(const glm::vec3& position) {
    _exploded = false;
    GetTransform().SetPosition(position);
    if (platform::GameObject* explosion = _explosionObject.Get()) {
        if (_explosion) {
            _explosion->Stop();
            _explosion->Clear();
        }
        explosion->SetActive(true);
    }
    // The trail (and any other effect on the rocket) starts afresh, as on a new rocket's awake.
    static std::vector<platform::ParticleSystem*> effects;
    effects.clear();
    GetGameObject().GetComponentsInChildren(effects, true);
    for (platform::ParticleSystem* effect : effects) {
        // Each effect is handled without its children, because the list already holds the nested
        // ones.
        effect->Stop(false);
        effect->Clear(false);
        if (effect->playOnAwake) effect->Play(false);
    }
    // Switched on last, so the rocket appears at its new position with its old trail already
    // cleared.
    GetGameObject().SetActive(true);
}

void Rocket::LateUpdate() {
    if (_exploded && _kept && GetGameObject().IsActiveSelf()) GetGameObject().SetActive(false);
}

void Rocket::OnDestroy() {
    // A blast still out in the world goes with its rocket.
    if (_explosionOffAt >= 0.0f) {
        if (platform::GameObject* explosion = _explosionObject.Get()) platform::Destroy(*explosion);
    }
}

void Rocket::Update() {
    if (_exploded) return;
    platform::Transform& transform = GetTransform();
    // The flight runs against the rocket's own up axis, so its rotation sets the course. At speed
    // 10 a frame of 0.02 s moves it 0.2.
    transform.SetPosition(transform.GetPosition() - transform.Up() * (_speed * platform::Time::DeltaTime()));
    // The blast point is wherever this step ended, which can be up to one frame's travel below the
    // ground.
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
        // Detached before it plays, since the rocket is about to be destroyed or switched off and
        // would take a child with it.
        _explosion->GetTransform().SetParent(nullptr, true);
        _explosion->Play();
        if (_kept) {
            _explosionOffAt = platform::Time::GetTime() + ExplosionLifetime;
        } else {
            platform::Destroy(_explosion->GetGameObject(), ExplosionLifetime);
        }
    }
    // A kept rocket is left for LateUpdate to switch off.
    if (!_kept) platform::Destroy(GetGameObject());
}
