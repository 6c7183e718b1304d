/*
 * Make returns a prefab whose builder lays out one hole: a kinematic root, trigger volumes, a
 * walled pit and a particle effect, all as children placed in the root's local space so that they
 * follow its position and scale. BuildHole creates these parts first and adds the Hole last,
 * because the Hole is configured with pointers to them. A second prefab for copies of the hole
 * travels inside the first one's builder and is handed to the Hole as its template.
 */
#include "app/prefabs/HolePrefab.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "game/hole/Hole.h"
#include "game/hole/HoleControl.h"
#include "game/hole/HoleTargetMainTrigger.h"
#include "game/hole/HoleTargetWarningTrigger.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/GroundOpening.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/FloatingJoystick.h"

using namespace platform;

namespace {

// The layer is passed for every object, as the walls must be on a different layer from the
// triggers. The position is relative to the parent, so nested offsets add up.
GameObject& Child(GameObject& parent, const char* name, int layer, glm::vec3 localPosition = glm::vec3(0.0f)) {
    GameObject& o = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
    o.SetLayer(layer);
    o.GetTransform().SetLocalPosition(localPosition);
    return o;
}

// Despite its name, `self` is not the prefab being built: it is the one the Hole gets for making
// copies, and it is empty when a copy itself is built.
void BuildHole(GameObject& root, const HolePrefab::Settings& s, const Prefab& self) {
    const int holeLayer = LayerMask::NameToLayer("Hole");
    const int wallLayer = LayerMask::NameToLayer("HoleWall");
    root.SetLayer(holeLayer);
    Rigidbody& body = root.AddComponent<Rigidbody>();
    // Kinematic and without gravity, the hole moves only where code puts it; figures and walls
    // cannot push it.
    body.SetKinematic(true);
    body.SetUseGravity(false);

    // The opening and its pit; the rim marks the player's own hole.
    GroundOpening& opening = root.AddComponent<GroundOpening>(s.openingRadius);
    // The drawn pit goes 2 below the top of the physical floor, which lies at -wallDepth: with the
    // defaults 6 against 4.
    opening.depth = s.wallDepth + 2.0f;
    // A copy's rim has zero alpha, so it is there but not visible.
    opening.rimColor = s.isPlayer ? Color(1.0f, 1.0f, 1.0f, 0.85f) : Color(1.0f, 1.0f, 1.0f, 0.0f);
    opening.rimWidth = 0.08f;

    // Main volume: an upright capsule over the opening, reaching above a
    // standing figure and below the ground where the fallen lie.
    GameObject& main = Child(root, "MainTrigger", holeLayer);
    CapsuleCollider& mainCapsule = main.AddComponent<CapsuleCollider>();
    mainCapsule.SetTrigger(true);
    // With the defaults the radius is 1.1 - 0.25 = 0.85, and the height of 8 reaches 4 above and 4
    // below the ground.
    mainCapsule.SetRadius(s.openingRadius - s.mainTriggerInset);
    mainCapsule.SetHeight(8.0f);
    mainCapsule.SetDirection(1);
    HoleTargetMainTrigger& mainTrigger = main.AddComponent<HoleTargetMainTrigger>();
    mainTrigger.SetCollider(&mainCapsule);

    GameObject& warning = Child(root, "WarningTrigger", holeLayer, {0.0f, 1.0f, 0.0f});
    CapsuleCollider& warningCapsule = warning.AddComponent<CapsuleCollider>();
    warningCapsule.SetTrigger(true);
    warningCapsule.SetRadius(s.warningRadius);
    // The height is two caps plus a straight part of 2. With the child at y = 1, that part runs
    // from the ground to y = 2, so the full warning radius holds over the whole height of a 1.84 m
    // figure.
    warningCapsule.SetHeight(2.0f * s.warningRadius + 2.0f);
    warningCapsule.SetDirection(1);
    HoleTargetWarningTrigger& warningTrigger = warning.AddComponent<HoleTargetWarningTrigger>();

    // Counting volume: wide enough for a figure that tipped over the rim.
    GameObject& under = Child(root, "UnderGroundTrigger", holeLayer, {0.0f, -s.underGroundDepth, 0.0f});
    BoxCollider& underBox = under.AddComponent<BoxCollider>();
    underBox.SetTrigger(true);
    // With the defaults this is 4.4 by 4.4 across and spans y = -3 to -2, above the pit's floor at
    // -4, so a falling figure passes through it before it lands.
    underBox.SetSize({4.0f * s.openingRadius, 1.0f, 4.0f * s.openingRadius});
    UnderGroundTargetTrigger& underTrigger = under.AddComponent<UnderGroundTargetTrigger>();
    underTrigger.SetOpeningRadius(s.openingRadius);

    // Walls: a ring of boxes just outside the rim, from the ground down.
    const float thickness = 0.3f;
    // The ring runs through the middle of the wall's thickness, which puts the inner faces exactly
    // at the opening radius.
    const float ring = s.openingRadius + thickness / 2.0f;
    // Fewer than six segments are raised to six: the tangent below grows without bound as n nears
    // 2.
    const int n = std::max(s.wallSegments, 6);
    // This is the side of a regular polygon drawn round the ring, plus 0.05 so that neighbours
    // overlap and leave no gap. With the defaults: 2 * 1.25 * tan(15°) + 0.05, about 0.72.
    const float segment = 2.0f * ring * std::tan(glm::pi<float>() / static_cast<float>(n)) + 0.05f;
    // Centred half the wall depth down, boxes of full wall depth have their tops at ground level.
    GameObject& walls = Child(root, "Walls", wallLayer, {0.0f, -s.wallDepth / 2.0f, 0.0f});
    for (int i = 0; i < n; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(n);
        const float rad = glm::radians(angle);
        GameObject& wall = Child(walls, "Wall", wallLayer, {ring * std::sin(rad), 0.0f, ring * std::cos(rad)});
        // The yaw equals the angle of the position, so each box's thin z axis points outward from
        // the centre.
        wall.GetTransform().SetLocalRotation(Mathf::Euler(0.0f, angle, 0.0f));
        wall.AddComponent<BoxCollider>().SetSize({segment, s.wallDepth, thickness});
    }
    // A floor under the counting volume, so nothing falls for ever.
    GameObject& floor = Child(walls, "Floor", wallLayer, {0.0f, -s.wallDepth / 2.0f - 0.25f, 0.0f});
    // The floor is as wide as the ring's outer faces (2.8 with the defaults), and its top meets
    // the bottom of the walls at -wallDepth.
    floor.AddComponent<BoxCollider>().SetSize({2.0f * ring + thickness, 0.5f, 2.0f * ring + thickness});

    // The magnet: sparks drawn in toward the rim while it is on.
    GameObject& magnet = Child(root, "MagnetEffect", holeLayer, {0.0f, 0.05f, 0.0f});
    ParticleSystem& effect = magnet.AddComponent<ParticleSystem>();
    effect.settings.burstCount = 0;
    effect.settings.emitRate = 40.0f;
    effect.settings.shape = ParticleSystem::EmitShape::Ring;
    effect.settings.inward = true;
    // Sparks start three opening radii out and travel at most 4.5 * 0.7 = 3.15, less than the
    // default 3.3, so none crosses the centre.
    effect.settings.radius = 3.0f * s.openingRadius;
    effect.settings.speedMin = 3.0f;
    effect.settings.speedMax = 4.5f;
    effect.settings.gravity = glm::vec3(0.0f);
    effect.settings.lifetimeMin = 0.5f;
    effect.settings.lifetimeMax = 0.7f;
    effect.settings.colorA = Color(0.55f, 0.8f, 1.0f, 0.9f);
    effect.settings.colorB = Color(1.0f, 1.0f, 1.0f, 0.9f);
    effect.settings.look = ParticleSystem::Look::Spark;

    Hole& hole = root.AddComponent<Hole>();
    Hole::Wiring wiring;
    wiring.mainTrigger = &mainTrigger;
    wiring.warningTrigger = &warningTrigger;
    wiring.underGroundTrigger = &underTrigger;
    wiring.magnetEffect = &effect;
    wiring.opening = &opening;
    wiring.copyTemplate = self;
    hole.Configure(wiring);

    // The joystick reference is resolved when the hole is built, not when Make is called. Copies
    // carry the same settings, so they are steered by the same joystick.
    root.AddComponent<HoleControl>().Configure(&hole, s.joystick.Get(), s.sensitivity);
}

}  // namespace

Prefab HolePrefab::Make(Settings settings) {
    // A copy is the same hole without the player's rim.
    Settings copySettings = settings;
    // A copy's own template is an empty prefab, which ends the nesting after one level. Both
    // builders capture by value, so they may run long after Make returns.
    copySettings.isPlayer = false;
    Prefab copy("HoleCopy", [copySettings](GameObject& root) { BuildHole(root, copySettings, Prefab{}); });
    return Prefab("Hole", [settings, copy](GameObject& root) { BuildHole(root, settings, copy); });
}
