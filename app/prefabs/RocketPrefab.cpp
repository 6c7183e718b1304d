/*
 * Assembles the falling rocket inside a prefab's builder as a tree of child objects: the body
 * pieces, the smoke trail and, on a branch of its own, the explosion with its debris and ring.
 * Part makes a single mesh child; BuildRocket places them and ends by wiring the components.
 * ShockWaveView is given the ring, while Rocket is given the fire and the ring's parent. Both
 * receive plain pointers into this same tree, so the pieces have to exist before the Configure
 * calls.
 */
#include "app/prefabs/RocketPrefab.h"

#include "app/prefabs/ShockWaveView.h"
#include "game/powerups/Rocket.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace {

// Position, scale and `euler` (in degrees) are relative to `parent`. The new object is returned so
// that a caller can reach its components, as the ring's renderer is fetched below.
GameObject& Part(GameObject& parent, const char* name, BuiltinMesh mesh, const MaterialPtr& material,
                 const glm::vec3& position, const glm::vec3& scale, const glm::vec3& euler = glm::vec3(0.0f)) {
    GameObject& o = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalRotation(Mathf::Euler(euler));
    o.GetTransform().SetLocalScale(scale);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(mesh);
    r.SetSharedMaterial(material);
    return o;
}

void BuildRocket(GameObject& root, float speed) {
    // Static, so the first rocket built creates these materials and later rockets reuse them.
    static const auto red = Material::Create("RocketRed", {0.92f, 0.16f, 0.14f});
    static const auto white = Material::Create("RocketWhite", {0.97f, 0.97f, 0.95f});
    static const auto dark = Material::Create("RocketDark", {0.2f, 0.22f, 0.28f});
    static const auto flame = Material::Create("RocketFlame", {1.0f, 0.75f, 0.2f}, MeshShading::Unlit);

    // The rocket falls along its own down axis, nose first: the nose is at the bottom.
    Part(root, "Body", BuiltinMesh::Cylinder, white, {0.0f, 0.75f, 0.0f}, {0.45f, 0.55f, 0.45f});
    // Slightly wider than the body (0.47 against 0.45), so the red band stands out around the
    // white cylinder instead of being hidden in it.
    Part(root, "Stripe", BuiltinMesh::Cylinder, red, {0.0f, 0.55f, 0.0f}, {0.47f, 0.08f, 0.47f});
    // Half a turn about x points the cone down; the flame uses the same mesh unturned and so
    // points up.
    Part(root, "Nose", BuiltinMesh::Cone, red, {0.0f, 0.2f, 0.0f}, {0.45f, 0.55f, 0.45f}, {180.0f, 0.0f, 0.0f});
    for (int i = 0; i < 4; ++i) {
        const float angle = 90.0f * static_cast<float>(i);
        // An empty pivot on the rocket's axis carries the turn, so one blade offset serves all
        // four fins: at i = 2 the pivot turns 180 degrees and the blade's z of 0.3 becomes -0.3.
        GameObject& fin = root.GetScene().CreateGameObject("Fin", &root.GetTransform());
        fin.GetTransform().SetLocalRotation(Mathf::Euler(0.0f, angle, 0.0f));
        Part(fin, "Blade", BuiltinMesh::Box, red, {0.0f, 1.25f, 0.3f}, {0.05f, 0.4f, 0.3f});
    }
    Part(root, "Exhaust", BuiltinMesh::Cylinder, dark, {0.0f, 1.33f, 0.0f}, {0.3f, 0.05f, 0.3f});
    Part(root, "Flame", BuiltinMesh::Cone, flame, {0.0f, 1.38f, 0.0f}, {0.26f, 0.5f, 0.26f});
    root.AddComponent<BlobShadow>(0.6f).fadeHeight = 12.0f;

    // Smoke left behind: the particles stay in the world where they were made.
    GameObject& trail = root.GetScene().CreateGameObject("Trail", &root.GetTransform());
    trail.GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    ParticleSystem& smoke = trail.AddComponent<ParticleSystem>();
    // No burst, only steady emission for as long as the rocket falls; the positive y gravity lets
    // the smoke drift up.
    smoke.settings.burstCount = 0;
    smoke.settings.emitRate = 70.0f;
    smoke.settings.shape = ParticleSystem::EmitShape::Sphere;
    smoke.settings.speedMin = 0.2f;
    smoke.settings.speedMax = 0.8f;
    smoke.settings.gravity = {0.0f, 0.6f, 0.0f};
    smoke.settings.lifetimeMin = 0.5f;
    smoke.settings.lifetimeMax = 0.9f;
    smoke.settings.sizeMin = 0.25f;
    smoke.settings.sizeMax = 0.45f;
    smoke.settings.sizeAtEnd = 2.2f;
    smoke.settings.colorA = {1.0f, 0.85f, 0.55f, 0.8f};
    smoke.settings.colorB = {0.85f, 0.85f, 0.85f, 0.6f};
    smoke.settings.fadeOut = 0.8f;
    smoke.playOnAwake = true;

    // The blast: fire, debris and the wave, freed from the rocket when it lands.
    GameObject& explosion = root.GetScene().CreateGameObject("Explosion", &root.GetTransform());
    ParticleSystem& fire = explosion.AddComponent<ParticleSystem>();
    fire.settings = ParticlePresets::Explosion();
    fire.settings.burstCount = 55;
    // A child of the explosion, so the debris goes with it when it leaves the rocket.
    GameObject& debrisObject = root.GetScene().CreateGameObject("Debris", &explosion.GetTransform());
    ParticleSystem& debris = debrisObject.AddComponent<ParticleSystem>();
    debris.settings.burstCount = 28;
    debris.settings.shape = ParticleSystem::EmitShape::Cone;
    debris.settings.coneAngle = 55.0f;
    debris.settings.speedMin = 5.0f;
    debris.settings.speedMax = 10.0f;
    debris.settings.gravity = {0.0f, -22.0f, 0.0f};
    debris.settings.lifetimeMin = 0.7f;
    debris.settings.lifetimeMax = 1.2f;
    debris.settings.sizeMin = 0.12f;
    debris.settings.sizeMax = 0.26f;
    debris.settings.sizeAtEnd = 0.6f;
    debris.settings.spin = 8.0f;
    debris.settings.colorA = {0.35f, 0.3f, 0.28f, 1.0f};
    debris.settings.colorB = {0.85f, 0.45f, 0.2f, 1.0f};
    debris.settings.look = ParticleSystem::Look::Square;
    debris.settings.fadeOut = 0.3f;

    GameObject& wave = root.GetScene().CreateGameObject("ExplosionWave", &explosion.GetTransform());
    wave.GetTransform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    // The alpha of 0.85 is also the value ShockWaveView fades from, so the two have to change
    // together.
    static const auto waveMaterial = Material::Create("ShockWave", {1.0f, 0.9f, 0.6f, 0.85f}, MeshShading::Unlit);
    // Flat and of zero width until the blast. ShockWaveView animates this ring's own scale, which
    // multiplies that of the wave object handed to Rocket, so neither overwrites the other.
    GameObject& ring = Part(wave, "Ring", BuiltinMesh::Cylinder, waveMaterial, glm::vec3(0.0f), {0.0f, 0.02f, 0.0f});
    explosion.AddComponent<ShockWaveView>().Configure(&fire, &ring.GetTransform(), ring.GetComponent<MeshRenderer>());

    Rocket::Wiring wiring;
    wiring.speed = speed;
    wiring.explosion = &fire;
    wiring.explosionWave = &wave.GetTransform();
    root.AddComponent<Rocket>().Configure(wiring);
}

}  // namespace

Prefab RocketPrefab::Make(float speed) {
    // The speed is captured by value, since the builder can run after Make has returned.
    return Prefab("Rocket", [speed](GameObject& root) { BuildRocket(root, speed); });
}
