/*
 * Simulates particles on the CPU and supplies tuned settings for five effects. Play, Stop and
 * Clear go through ForEach, which runs the private version on this system alone or on a list
 * gathered from the hierarchy. PlaySelf throws out the burst; Simulate, run by Update with the
 * frame's time, emits what the rate owes, moves the particles and drops the expired ones. Emit
 * fixes a particle's speed, size, life and colour at birth, while gravity and drag are read from
 * the settings at each step.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform {

void ParticleSystem::Awake() {
    _rng = GetInstanceId() * 0x9E3779B97F4A7C15ull + 1;
    if (playOnAwake) PlaySelf();
}

float ParticleSystem::Random01() {
    // xorshift64*: cheap, and independent of the game's generator.
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but never reaching 1.
    return static_cast<float>((_rng * 2685821657736338717ull) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::ForEach(bool withChildren, void (ParticleSystem::*fn)()) {
    if (!withChildren) {
        (this->*fn)();
        return;
    }
    // One list's room for every call (a call inside a call would take a fresh one).
    static std::vector<ParticleSystem*> spare;
    std::vector<ParticleSystem*> systems = std::move(spare);
    // Drops the last call's pointers but keeps the capacity.
    systems.clear();
    GetGameObject().GetComponentsInChildren(systems, true);
    for (ParticleSystem* p : systems) (p->*fn)();
    spare = std::move(systems);
}

void ParticleSystem::Play(bool withChildren) { ForEach(withChildren, &ParticleSystem::PlaySelf); }
void ParticleSystem::Stop(bool withChildren) { ForEach(withChildren, &ParticleSystem::StopSelf); }
void ParticleSystem::Clear(bool withChildren) { ForEach(withChildren, &ParticleSystem::ClearSelf); }

void ParticleSystem::PlaySelf() {
    // Play may come before Awake has seeded the stream. A zero state would stay zero through the
    // shifts, and every draw would be 0.
    if (_rng == 0) _rng = GetInstanceId() * 0x9E3779B97F4A7C15ull + 1;
    _playing = true;
    // A replay starts without the fraction of a particle left from the last run. Live particles
    // stay, and the new burst joins them.
    _emitDebt = 0.0f;
    Emit(settings.burstCount);
    if (settings.emitRate <= 0.0f) _playing = false;  // a pure burst is done emitting at once
}

void ParticleSystem::Emit(int count) {
    const Settings& s = settings;
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.GetPosition();
    const glm::quat rot = t.GetRotation();
    const std::size_t need = _particles.size() + static_cast<std::size_t>(std::max(count, 0));
    if (need > _particles.capacity()) {
        // Room for a burst and what the rate keeps alive at once, taken in
        // one go: a rocket's trail and blast would otherwise double their way up.
        const auto steady = static_cast<std::size_t>(std::max(0, settings.burstCount)) +
                            static_cast<std::size_t>(std::ceil(std::max(0.0f, s.emitRate * s.lifetimeMax)));
        // For the magnet, steady is 0 + 40 * 0.75 = 30 particles. Past that, doubling keeps small
        // emissions from reallocating each time.
        _particles.reserve(std::max({need, steady, 2 * _particles.capacity()}));
    }
    for (int i = 0; i < count; ++i) {
        Particle p{};
        glm::vec3 dir;
        const float a = Random01() * glm::two_pi<float>();
        switch (s.shape) {
            case EmitShape::Sphere:
            case EmitShape::Hemisphere: {
                // Equal steps in height cover equal areas of a sphere, so an even z spreads
                // directions evenly with no crowding at the poles.
                const float z = s.shape == EmitShape::Sphere ? Random01() * 2.0f - 1.0f : Random01();
                const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                dir = {r * std::cos(a), z, r * std::sin(a)};
                break;
            }
            case EmitShape::Cone: {
                const float c = std::cos(glm::radians(s.coneAngle));
                // The same even spread over a cap around local +y: at 35 degrees, y runs from
                // about 0.82 to 1.
                const float y = c + (1.0f - c) * Random01();
                const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
                dir = {r * std::cos(a), y, r * std::sin(a)};
                break;
            }
            case EmitShape::Ring:
                dir = {std::cos(a), 0.0f, std::sin(a)};
                break;
        }
        dir = rot * dir;
        p.position = origin + dir * s.radius;
        const float speed = s.speedMin + (s.speedMax - s.speedMin) * Random01();
        // Inward particles start on the rim and head back. The magnet's cover at most 4 * 0.75 = 3
        // units, its radius, so they do not overshoot the centre.
        p.velocity = (s.inward ? -dir : dir) * speed;
        // A ring's directions are flat, so this adds lift along world y, after the object's
        // rotation: speed 4 rises at 2.
        if (s.shape == EmitShape::Ring && !s.inward) p.velocity.y += speed * 0.5f;
        p.lifetime = s.lifetimeMin + (s.lifetimeMax - s.lifetimeMin) * Random01();
        p.size = s.sizeMin + (s.sizeMax - s.sizeMin) * Random01();
        p.rotation = Random01() * glm::two_pi<float>();
        // Either direction, at 0.5 to 1.5 times the setting: a spin of 4 gives 2 to 6 radians per
        // second.
        p.spin = s.spin * (Random01() < 0.5f ? -1.0f : 1.0f) * (0.5f + Random01());
        p.color = Color::Lerp(s.colorA, s.colorB, Random01());
        if (s.look == Look::Square) {
            // Confetti reads as confetti only in many bright colours.
            static constexpr Color palette[] = {{1.0f, 0.3f, 0.45f}, {0.3f, 0.75f, 1.0f}, {1.0f, 0.85f, 0.2f},
                                                {0.45f, 0.9f, 0.45f}, {0.75f, 0.45f, 1.0f}};
            // Replaces the blend above. The factor stays under 5, so the index cannot pass the
            // last of the five colours.
            p.color = palette[static_cast<int>(Random01() * 4.999f)];
        }
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (_playing && settings.emitRate > 0.0f) {
        // Carries fractions between steps: 40 per second at 1/60 s adds 0.67, so the first step
        // emits none and the second emits one, keeping 0.33.
        _emitDebt += settings.emitRate * dt;
        const int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        // Emitted before the loop below, so new particles also move and age by this step.
        Emit(n);
    }
    // The clamp stops a long step from reversing velocities: drag 2.5 over 0.5 s would give -0.25,
    // and becomes 0.
    const float drag = std::clamp(1.0f - settings.drag * dt, 0.0f, 1.0f);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + settings.gravity * dt) * drag;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Runs after ageing, so what remains has an age below its lifetime.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

ParticleSystem::Settings ParticlePresets::Collect() {
    ParticleSystem::Settings s;
    s.burstCount = 14;
    s.shape = ParticleSystem::EmitShape::Cone;
    s.coneAngle = 35.0f;
    s.speedMin = 3.0f;
    s.speedMax = 6.0f;
    s.gravity = {0, -8.0f, 0};
    s.lifetimeMin = 0.4f;
    s.lifetimeMax = 0.7f;
    s.sizeMin = 0.18f;
    s.sizeMax = 0.32f;
    s.colorA = {1.0f, 0.95f, 0.45f, 1.0f};
    s.colorB = {1.0f, 0.75f, 0.2f, 1.0f};
    s.look = ParticleSystem::Look::Spark;
    s.spin = 4.0f;
    return s;
}

ParticleSystem::Settings ParticlePresets::Magnet() {
    ParticleSystem::Settings s;
    s.burstCount = 0;
    // A rate above zero keeps PlaySelf from ending the emission, so this effect runs until Stop.
    s.emitRate = 40.0f;
    s.shape = ParticleSystem::EmitShape::Ring;
    s.inward = true;
    s.radius = 3.0f;
    s.speedMin = 3.0f;
    s.speedMax = 4.0f;
    s.gravity = glm::vec3(0.0f);
    s.lifetimeMin = 0.6f;
    s.lifetimeMax = 0.75f;
    s.sizeMin = 0.12f;
    s.sizeMax = 0.2f;
    s.sizeAtEnd = 0.3f;
    s.colorA = {0.45f, 0.75f, 1.0f, 0.9f};
    s.colorB = {0.8f, 0.5f, 1.0f, 0.9f};
    return s;
}

ParticleSystem::Settings ParticlePresets::Explosion() {
    ParticleSystem::Settings s;
    s.burstCount = 40;
    s.shape = ParticleSystem::EmitShape::Hemisphere;
    s.speedMin = 2.0f;
    s.speedMax = 9.0f;
    s.drag = 2.5f;
    s.gravity = {0, 1.5f, 0};  // hot air rises
    s.lifetimeMin = 0.45f;
    s.lifetimeMax = 1.0f;
    s.sizeMin = 0.5f;
    s.sizeMax = 1.1f;
    s.sizeAtEnd = 1.6f;
    s.colorA = {1.0f, 0.85f, 0.3f, 1.0f};
    s.colorB = {1.0f, 0.35f, 0.15f, 1.0f};
    s.fadeOut = 0.6f;
    return s;
}

ParticleSystem::Settings ParticlePresets::GroundFlash() {
    ParticleSystem::Settings s;
    s.burstCount = 18;
    s.shape = ParticleSystem::EmitShape::Ring;
    // The ring's lift is half the speed: 6 gives 3 upwards, which gravity of 6 cancels after 0.5
    // s, the longest life here.
    s.speedMin = 3.0f;
    s.speedMax = 6.0f;
    s.gravity = {0, -6.0f, 0};
    s.lifetimeMin = 0.25f;
    s.lifetimeMax = 0.5f;
    s.sizeMin = 0.15f;
    s.sizeMax = 0.3f;
    s.colorA = {0.85f, 0.95f, 1.0f, 1.0f};
    s.colorB = {1.0f, 1.0f, 0.6f, 1.0f};
    s.look = ParticleSystem::Look::Spark;
    return s;
}

ParticleSystem::Settings ParticlePresets::Confetti() {
    ParticleSystem::Settings s;
    s.burstCount = 90;
    s.shape = ParticleSystem::EmitShape::Cone;
    s.coneAngle = 40.0f;
    s.speedMin = 8.0f;
    s.speedMax = 14.0f;
    s.gravity = {0, -9.0f, 0};
    // Drag against gravity brings the fall towards 9 / 1.2 = 7.5 units per second, so the pieces
    // flutter down instead of speeding up.
    s.drag = 1.2f;
    s.lifetimeMin = 1.6f;
    s.lifetimeMax = 2.6f;
    s.sizeMin = 0.25f;
    s.sizeMax = 0.4f;
    s.sizeAtEnd = 1.0f;
    s.colorA = {1.0f, 0.3f, 0.45f, 1.0f};
    s.colorB = {0.3f, 0.75f, 1.0f, 1.0f};
    s.fadeOut = 0.2f;
    s.spin = 8.0f;
    s.look = ParticleSystem::Look::Square;
    return s;
}

}  // namespace platform
