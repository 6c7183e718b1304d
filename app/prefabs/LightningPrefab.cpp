/*
 * Assembles two effect prefabs from builder functions that take no settings. The bolt is a root
 * with two empty child anchors, and its line is handed to the component that drives it. The flash
 * is a particle burst plus a thin disc that a view component grows and fades.
 */
#include "app/prefabs/LightningPrefab.h"

#include "app/prefabs/GroundFlashView.h"
#include "game/powerups/Lightning.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/LightningBolt.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace {

void BuildLightning(GameObject& root) {
    GameObject& start = root.GetScene().CreateGameObject("Start", &root.GetTransform());
    GameObject& end = root.GetScene().CreateGameObject("End", &root.GetTransform());
    // Added before Lightning, whose Configure needs the bolt's address and its line.
    LightningBolt& bolt = root.AddComponent<LightningBolt>();
    bolt.StartObject = &start;
    bolt.EndObject = &end;
    bolt.Generations = 6;
    bolt.ChaosFactor = 0.16f;
    bolt.FlickerInterval = 0.06f;
    root.AddComponent<Lightning>().Configure(&bolt, &bolt.GetLine());
}

void BuildGroundFlash(GameObject& root) {
    ParticleSystem& sparks = root.AddComponent<ParticleSystem>();
    sparks.settings = ParticlePresets::GroundFlash();
    sparks.settings.burstCount = 26;
    sparks.playOnAwake = true;

    // Made for the first flash and reused by later ones. Its 0.9 alpha and the disc's 1.6 width
    // equal GroundFlashView's values at age zero, so the fade starts without a jump.
    static const auto glow = Material::Create("LightningFlash", {0.8f, 0.92f, 1.0f, 0.9f}, MeshShading::Unlit);
    GameObject& disc = root.GetScene().CreateGameObject("Disc", &root.GetTransform());
    MeshRenderer& renderer = disc.AddComponent<MeshRenderer>();
    renderer.SetMesh(BuiltinMesh::Cylinder);
    renderer.SetSharedMaterial(glow);
    disc.GetTransform().SetLocalScale({1.6f, 0.005f, 1.6f});
    root.AddComponent<GroundFlashView>().Configure(&renderer);
}

}  // namespace

Prefab LightningPrefab::Make() { return Prefab("Lightning", BuildLightning); }
Prefab LightningPrefab::MakeGroundFlash() { return Prefab("LightningGroundFlash", BuildGroundFlash); }
