/*
 * Makes the template for the rolling ball. Physics and shadow sit on the root while the look hangs
 * on a child, so the ball can spin without turning its trigger. The Ball component gets that
 * child's transform at the end, once it exists.
 */
#include "app/prefabs/BallPrefab.h"

#include "game/powerups/Ball.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Scene.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

void BuildBall(GameObject& root, float radius) {
    const int layer = LayerMask::NameToLayer("Ball");
    root.SetLayer(layer);
    root.AddComponent<Rigidbody>().SetKinematic(true);
    SphereCollider& trigger = root.AddComponent<SphereCollider>();
    trigger.SetTrigger(true);
    trigger.SetRadius(radius);
    root.AddComponent<BlobShadow>(radius * 1.1f);

    // The view sits on the ground and spins about its centre.
    GameObject& view = root.GetScene().CreateGameObject("View", &root.GetTransform());
    view.GetTransform().SetLocalPosition({0.0f, radius, 0.0f});
    // The scale is the diameter: a radius of 0.5 gives scale 1 with the centre 0.5 up.
    view.GetTransform().SetLocalScale(glm::vec3(2.0f * radius));
    MeshRenderer& body = view.AddComponent<MeshRenderer>();
    body.SetMesh(BuiltinMesh::Sphere);
    // Created with the first ball and shared by later ones, as are the band colours; changing it
    // would recolour every ball.
    static const auto white = Material::Create("BallWhite", {0.98f, 0.97f, 0.93f});
    body.SetSharedMaterial(white);

    // Two coloured bands round the roll axis make the spin readable.
    static const auto red = Material::Create("BallRed", {0.95f, 0.2f, 0.25f});
    static const auto blue = Material::Create("BallBlue", {0.15f, 0.45f, 0.95f});
    auto band = [&](const char* name, const MaterialPtr& material, const glm::vec3& euler) {
        GameObject& b = root.GetScene().CreateGameObject(name, &view.GetTransform());
        b.GetTransform().SetLocalRotation(Mathf::Euler(euler.x, euler.y, euler.z));
        // Relative to the view, so bands grow with the ball. The extra 0.02 lifts them out of the
        // sphere's surface, which would otherwise hide them.
        b.GetTransform().SetLocalScale({1.02f, 0.09f, 1.02f});
        MeshRenderer& r = b.AddComponent<MeshRenderer>();
        r.SetMesh(BuiltinMesh::Cylinder);
        r.SetSharedMaterial(material);
    };
    band("BandA", red, {0.0f, 0.0f, 0.0f});
    // A quarter turn about x makes this band cross the first at right angles.
    band("BandB", blue, {90.0f, 0.0f, 0.0f});

    root.AddComponent<Ball>().Configure(&view.GetTransform());
}

}  // namespace

Prefab BallPrefab::Make(float radius) {
    // Captured by value, since the template outlives this call.
    return Prefab("Ball", [radius](GameObject& root) { BuildBall(root, radius); });
}
