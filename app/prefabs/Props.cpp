/*
 * Builds the scenery props from built-in meshes. Each prop is one object carrying a renderer per
 * piece, a single box collider and, for all but the fence, a blob shadow, with materials drawn
 * from a cache shared by all props. A table indexed by kind holds the names and ground footprints,
 * which serve lookup by name and the test whether a prop covers a point. MakePrefab yields one
 * prop, while MakeScenery yields a parent with a child per placement; both go through Build, so a
 * prop is the same either way.
 */
#include "app/prefabs/Props.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

// Takes 0xRRGGBB and scales each byte to 0..1 with full alpha: 0x8D5A3B gives 141/255, 90/255 and
// 59/255, about (0.55, 0.35, 0.23).
constexpr Color Hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// The toy world's palette.
constexpr Color Bark = Hex(0x8D5A3B);
constexpr Color Leaf = Hex(0x6ABF4B);
constexpr Color LeafLight = Hex(0x8FD16A);
constexpr Color PineGreen = Hex(0x2E9E6A);
constexpr Color BushGreen = Hex(0x58B947);
constexpr Color Wood = Hex(0xE89A4C);
constexpr Color WoodDark = Hex(0xA86B3C);
constexpr Color Iron = Hex(0x3D405B);
constexpr Color Bulb = Hex(0xFFE08A);
constexpr Color Paint = Hex(0xFAFAFA);
constexpr Color CarRed = Hex(0xE63946);
constexpr Color Glass = Hex(0xBDE0FE);
constexpr Color Tyre = Hex(0x2B2D42);
constexpr Color Lamp = Hex(0xFFF3B0);
constexpr Color Crate = Hex(0xE3AE6B);
constexpr Color Terracotta = Hex(0xE07A5F);
constexpr Color Blossom = Hex(0xF28482);
constexpr Color Stone = Hex(0xB4B8C5);
constexpr Color HydrantRed = Hex(0xEF476F);
constexpr Color Awning = Hex(0xF25C54);
constexpr Color Orange = Hex(0xFF8C1A);
constexpr Color Lime = Hex(0xA7C957);
constexpr Color ConeOrange = Hex(0xFF7F11);
constexpr Color BasinStone = Hex(0xDDE1E4);
constexpr Color Water = Hex(0x48CAE4);
constexpr Color BarrelBlue = Hex(0x457B9D);
constexpr Color BinGreen = Hex(0x2A9D8F);
constexpr Color BinLid = Hex(0x1F7A70);
constexpr Color ParasolYellow = Hex(0xFFD166);

// Rotations that lay a mesh's own y axis along another axis.
const glm::quat Upright(1, 0, 0, 0);
const glm::quat AlongZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
// This turn takes +y to -x, but the pieces laid along x are cylinders, the same from both ends, so
// the sign does not show.
const glm::quat AlongX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));

// One material per colour and shading, for every prop of every level.
const MaterialPtr& MaterialFor(const Color& color, MeshShading shading) {
    // The cache lives until the program ends. References into a std::map stay valid as it grows,
    // so the returned reference may be kept.
    static std::map<std::uint32_t, MaterialPtr> materials;
    // Colours are rounded to whole bytes, so a palette colour gets back exactly the value it was
    // written with, and two colours that differ by less than a byte step can share one material.
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const std::uint32_t rgb = byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
    // The shading sits in the byte above the red, so the same colour lit and unlit gives two
    // entries. A new key starts with a null pointer, which is filled just below.
    MaterialPtr& m = materials[rgb | static_cast<std::uint32_t>(shading) << 24];
    if (!m) {
        // The longest name, such as "Prop #FFE08A Glow", takes 18 characters with its terminator,
        // so it fits.
        char name[24];
        std::snprintf(name, sizeof name, "Prop #%06X%s", static_cast<unsigned>(rgb), shading == MeshShading::Lit ? "" : " Glow");
        m = Material::Create(name, color, shading);
    }
    return m;
}

// Adds one piece to the prop: `size` is the piece's extent in the mesh's own
// axes (before `rotation`), `center` where its centre goes (for a cone, its
// base). The built-in capsule and cylinder are 2 tall, so their y is halved.
void Piece(GameObject& root, BuiltinMesh mesh, const Color& color, glm::vec3 center, glm::vec3 size,
           glm::quat rotation = Upright, MeshShading shading = MeshShading::Lit) {
    // A trunk asked to be 1.4 tall gets a y scale of 0.7, which the mesh's height of 2 turns back
    // into 1.4.
    if (mesh == BuiltinMesh::Capsule || mesh == BuiltinMesh::Cylinder) size.y *= 0.5f;
    const MaterialPtr& material = MaterialFor(color, shading);
    auto& renderer = root.AddComponent<MeshRenderer>(mesh, material);
    // The matrices apply from right to left: scale, then turn, then move. Scaling first is what
    // makes `size` count in the mesh's own axes. All pieces sit on the same object, so this offset
    // is all that sets them apart.
    renderer.SetMeshOffset(glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(rotation) *
                           glm::scale(glm::mat4(1.0f), size));
}

// One box stands for the whole prop in the physics. Raising its centre by half its height puts its
// base at the object's origin, on the ground.
void Solid(GameObject& root, glm::vec3 size) {
    auto& box = root.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetCenter({0.0f, 0.5f * size.y, 0.0f});
}

void Shadow(GameObject& root, float radius) { root.AddComponent<BlobShadow>(radius); }

// The footprint is half the extent along x and z, at scale 1 and before any turn. It follows the
// prop's look rather than its collider: the tree has 0.9 for its 1.8 wide crown, though its box is
// only 0.5 wide.
struct KindInfo {
    const char* name;
    glm::vec2 footprint;
};

// The rows must stand in the order of PropKind, as the kind's value is the index. FindKind matches
// these names exactly, so a changed name is no longer found under its old spelling.
constexpr std::array<KindInfo, Props::KindCount> Kinds = {{
    {"tree", {0.9f, 0.9f}},
    {"pine", {0.8f, 0.8f}},
    {"bush", {0.75f, 0.6f}},
    {"bench", {0.85f, 0.3f}},
    {"lamp", {0.2f, 0.2f}},
    {"fence", {1.0f, 0.1f}},
    {"car", {0.9f, 1.85f}},
    {"crate", {0.52f, 0.52f}},
    {"planter", {0.6f, 0.6f}},
    {"rock", {0.85f, 0.6f}},
    {"hydrant", {0.25f, 0.25f}},
    {"stall", {1.25f, 0.7f}},
    {"traffic_cone", {0.25f, 0.25f}},
    {"fountain", {1.6f, 1.6f}},
    {"barrel", {0.37f, 0.37f}},
    {"bin", {0.32f, 0.32f}},
    {"parasol", {1.2f, 1.2f}},
}};

// Adds the pieces, collider and shadow of one kind to `root`. Heights are measured from the ground
// at y = 0. A given colour replaces only the kind's main colour; details such as bark, glass and
// iron keep the palette's. A new kind needs a case here, a row in Kinds and a place in the enum.
void BuildKind(GameObject& root, PropKind kind, std::optional<Color> color) {
    using enum BuiltinMesh;
    auto main = [&](Color fallback) { return color.value_or(fallback); };
    switch (kind) {
        // The crown spans y = 1.15 to 2.85 and so swallows the top of the 1.4 tall trunk, leaving
        // no gap. The collider is narrower than the crown, so things can pass beneath its edge.
        case PropKind::Tree:
            Piece(root, Cylinder, Bark, {0, 0.7f, 0}, {0.35f, 1.4f, 0.35f});
            Piece(root, Sphere, main(Leaf), {0, 2.0f, 0}, {1.8f, 1.7f, 1.8f});
            Piece(root, Sphere, LeafLight, {0.35f, 2.55f, -0.25f}, {0.9f, 0.8f, 0.9f});
            Solid(root, {0.5f, 1.6f, 0.5f});
            Shadow(root, 1.0f);
            break;
        // Cones are placed by their base: the tiers span 0.6 to 2.0, 1.3 to 2.5 and 1.9 to 2.9,
        // each starting below the tip of the one before.
        case PropKind::Pine:
            Piece(root, Cylinder, Bark, {0, 0.4f, 0}, {0.3f, 0.8f, 0.3f});
            Piece(root, Cone, main(PineGreen), {0, 0.6f, 0}, {1.6f, 1.4f, 1.6f});
            Piece(root, Cone, main(PineGreen), {0, 1.3f, 0}, {1.2f, 1.2f, 1.2f});
            Piece(root, Cone, main(PineGreen), {0, 1.9f, 0}, {0.8f, 1.0f, 0.8f});
            Solid(root, {0.5f, 1.6f, 0.5f});
            Shadow(root, 0.85f);
            break;
        case PropKind::Bush:
            Piece(root, Sphere, main(BushGreen), {0, 0.4f, 0}, {1.1f, 0.85f, 1.1f});
            Piece(root, Sphere, main(BushGreen), {0.45f, 0.32f, 0.15f}, {0.7f, 0.6f, 0.7f});
            Piece(root, Sphere, LeafLight, {-0.4f, 0.3f, -0.15f}, {0.65f, 0.55f, 0.65f});
            Solid(root, {1.3f, 0.8f, 1.0f});
            Shadow(root, 0.75f);
            break;
        case PropKind::Bench:
            Piece(root, Box, main(Wood), {0, 0.45f, 0}, {1.6f, 0.1f, 0.5f});
            Piece(root, Box, main(Wood), {0, 0.82f, 0.22f}, {1.6f, 0.32f, 0.08f});
            Piece(root, Box, Iron, {-0.7f, 0.22f, 0}, {0.1f, 0.45f, 0.45f});
            Piece(root, Box, Iron, {0.7f, 0.22f, 0}, {0.1f, 0.45f, 0.45f});
            Solid(root, {1.7f, 1.0f, 0.6f});
            Shadow(root, 0.8f);
            break;
        case PropKind::Lamp:
            Piece(root, Cylinder, main(Iron), {0, 0.1f, 0}, {0.32f, 0.2f, 0.32f});
            Piece(root, Cylinder, main(Iron), {0, 1.5f, 0}, {0.12f, 3.0f, 0.12f});
            // The bulb is the one unlit piece among the props, so it keeps its full colour
            // whatever the light. The cone above starts inside it, as a cap.
            Piece(root, Sphere, Bulb, {0, 3.08f, 0}, {0.45f, 0.45f, 0.45f}, Upright, MeshShading::Unlit);
            Piece(root, Cone, main(Iron), {0, 3.22f, 0}, {0.42f, 0.25f, 0.42f});
            Solid(root, {0.3f, 3.2f, 0.3f});
            Shadow(root, 0.3f);
            break;
        case PropKind::Fence:
            // One segment, 2 long along x: segments in a row meet post to post.
            Piece(root, Box, main(Paint), {-0.94f, 0.45f, 0}, {0.12f, 0.9f, 0.12f});
            // The post's outer face is at 0.94 + 0.06 = 1, flush with the end of the 2 long rails.
            Piece(root, Box, main(Paint), {0.94f, 0.45f, 0}, {0.12f, 0.9f, 0.12f});
            Piece(root, Box, main(Paint), {0, 0.66f, 0}, {2.0f, 0.1f, 0.06f});
            Piece(root, Box, main(Paint), {0, 0.34f, 0}, {2.0f, 0.1f, 0.06f});
            Solid(root, {2.0f, 0.9f, 0.15f});
            break;
        // The body's size is given before it is laid along z: 1.7 stays the width, 3.6 becomes the
        // length and 0.75 the height.
        case PropKind::Car: {
            // A squashed capsule body and a round cabin read as a toy car.
            Piece(root, Capsule, main(CarRed), {0, 0.6f, 0}, {1.7f, 3.6f, 0.75f}, AlongZ);
            Piece(root, Sphere, Glass, {0, 1.0f, -0.2f}, {1.35f, 0.8f, 1.8f});
            // Each side gets two wheels and one lamp. A wheel is 0.6 across with its centre 0.3
            // up, so it just touches the ground; its y size of 0.3 becomes the width along x. The
            // lamps at z = 1.72, near the body's end at 1.8, make +z the front.
            for (float x : {-0.78f, 0.78f}) {
                for (float z : {-1.1f, 1.1f}) Piece(root, Cylinder, Tyre, {x, 0.3f, z}, {0.6f, 0.3f, 0.6f}, AlongX);
                Piece(root, Sphere, Lamp, {x * 0.62f, 0.65f, 1.72f}, {0.22f, 0.22f, 0.12f});
            }
            Solid(root, {1.8f, 1.4f, 3.7f});
            Shadow(root, 1.5f);
            break;
        }
        case PropKind::Crate:
            Piece(root, Box, main(Crate), {0, 0.5f, 0}, {1.0f, 1.0f, 1.0f});
            // The bands are 0.04 wider than the crate, so they stand out 0.02 on each side; faces
            // in the same plane would flicker.
            Piece(root, Box, WoodDark, {0, 0.15f, 0}, {1.04f, 0.12f, 1.04f});
            Piece(root, Box, WoodDark, {0, 0.85f, 0}, {1.04f, 0.12f, 1.04f});
            Solid(root, {1.0f, 1.0f, 1.0f});
            Shadow(root, 0.6f);
            break;
        case PropKind::Planter:
            Piece(root, Box, main(Terracotta), {0, 0.3f, 0}, {1.2f, 0.6f, 1.2f});
            Piece(root, Sphere, BushGreen, {0, 0.72f, 0}, {1.05f, 0.6f, 1.05f});
            Piece(root, Sphere, Blossom, {0.25f, 0.98f, 0.1f}, {0.26f, 0.26f, 0.26f});
            Piece(root, Sphere, Blossom, {-0.22f, 0.96f, 0.18f}, {0.24f, 0.24f, 0.24f});
            Piece(root, Sphere, Blossom, {0.0f, 1.0f, -0.25f}, {0.26f, 0.26f, 0.26f});
            Solid(root, {1.2f, 1.0f, 1.2f});
            Shadow(root, 0.75f);
            break;
        case PropKind::Rock:
            // The centre is lower than half the height (0.3 against 0.375), so the stone sinks
            // slightly into the ground instead of balancing on a point. The smaller stone does the
            // same.
            Piece(root, Sphere, main(Stone), {0, 0.3f, 0}, {1.3f, 0.75f, 1.0f});
            Piece(root, Sphere, main(Stone), {0.55f, 0.2f, 0.3f}, {0.6f, 0.45f, 0.55f});
            Solid(root, {1.5f, 0.6f, 1.1f});
            Shadow(root, 0.75f);
            break;
        case PropKind::Hydrant:
            Piece(root, Cylinder, Paint, {0, 0.04f, 0}, {0.44f, 0.08f, 0.44f});
            Piece(root, Cylinder, main(HydrantRed), {0, 0.34f, 0}, {0.32f, 0.6f, 0.32f});
            Piece(root, Sphere, main(HydrantRed), {0, 0.64f, 0}, {0.34f, 0.3f, 0.34f});
            // Laid along x, this 0.5 long cylinder pierces the 0.32 wide body and sticks out 0.09
            // on both sides.
            Piece(root, Cylinder, Paint, {0, 0.42f, 0}, {0.14f, 0.5f, 0.14f}, AlongX);
            Solid(root, {0.4f, 0.8f, 0.4f});
            Shadow(root, 0.3f);
            break;
        case PropKind::Stall: {
            Piece(root, Box, Wood, {0, 0.5f, 0}, {2.4f, 1.0f, 1.0f});
            for (float x : {-1.15f, 1.15f})
                for (float z : {-0.45f, 0.45f}) Piece(root, Cylinder, Paint, {x, 1.25f, z}, {0.08f, 2.5f, 0.08f});
            // A striped awning, the stall's colour and white in turn.
            for (int i = 0; i < 4; ++i) {
                // The four strips, centred at -0.9, -0.3, 0.3 and 0.9 and each 0.6 wide, together
                // cover -1.2 to 1.2, the width of the counter. The even ones take the stall's
                // colour.
                Piece(root, Box, i % 2 == 0 ? main(Awning) : Paint, {-0.9f + 0.6f * i, 2.5f, 0}, {0.6f, 0.12f, 1.35f});
            }
            Piece(root, Sphere, Orange, {-0.6f, 1.15f, -0.15f}, {0.36f, 0.32f, 0.36f});
            Piece(root, Sphere, Lime, {0.0f, 1.15f, -0.1f}, {0.36f, 0.32f, 0.36f});
            Piece(root, Sphere, HydrantRed, {0.6f, 1.15f, -0.15f}, {0.36f, 0.32f, 0.36f});
            Solid(root, {2.4f, 2.6f, 1.3f});
            Shadow(root, 1.3f);
            break;
        }
        case PropKind::TrafficCone:
            Piece(root, Box, main(ConeOrange), {0, 0.03f, 0}, {0.5f, 0.06f, 0.5f});
            Piece(root, Cone, main(ConeOrange), {0, 0.06f, 0}, {0.45f, 0.75f, 0.45f});
            // At this height the cone has narrowed to about 0.23 across, so a band of 0.25 shows
            // just outside it. A change to the cone's size or base means fitting the band again.
            Piece(root, Cylinder, Paint, {0, 0.42f, 0}, {0.25f, 0.1f, 0.25f});
            Solid(root, {0.5f, 0.8f, 0.5f});
            Shadow(root, 0.3f);
            break;
        case PropKind::Fountain:
            Piece(root, Cylinder, main(BasinStone), {0, 0.3f, 0}, {3.2f, 0.6f, 3.2f});
            // The basin is a solid cylinder with its top at 0.6, so the water must rise above it
            // to be seen: its surface is at 0.63.
            Piece(root, Cylinder, Water, {0, 0.6f, 0}, {2.8f, 0.06f, 2.8f});
            Piece(root, Cylinder, main(BasinStone), {0, 1.0f, 0}, {0.4f, 1.4f, 0.4f});
            Piece(root, Cylinder, main(BasinStone), {0, 1.72f, 0}, {1.2f, 0.16f, 1.2f});
            Piece(root, Sphere, Water, {0, 1.92f, 0}, {0.6f, 0.45f, 0.6f});
            Solid(root, {3.2f, 1.9f, 3.2f});
            Shadow(root, 1.8f);
            break;
        case PropKind::Barrel:
            Piece(root, Cylinder, main(BarrelBlue), {0, 0.45f, 0}, {0.7f, 0.9f, 0.7f});
            // The hoops are 0.04 wider than the barrel, so that they show on its surface.
            Piece(root, Cylinder, Iron, {0, 0.2f, 0}, {0.74f, 0.07f, 0.74f});
            Piece(root, Cylinder, Iron, {0, 0.7f, 0}, {0.74f, 0.07f, 0.74f});
            Solid(root, {0.7f, 0.9f, 0.7f});
            Shadow(root, 0.4f);
            break;
        case PropKind::Bin:
            Piece(root, Cylinder, main(BinGreen), {0, 0.43f, 0}, {0.6f, 0.86f, 0.6f});
            Piece(root, Sphere, BinLid, {0, 0.88f, 0}, {0.64f, 0.2f, 0.64f});
            Solid(root, {0.6f, 1.0f, 0.6f});
            Shadow(root, 0.35f);
            break;
        case PropKind::Parasol:
            // A table under a wide canopy: the canopy sits above the figures'
            // heads, the collider only round the table and pole.
            Piece(root, Cylinder, Paint, {0, 0.38f, 0}, {0.9f, 0.06f, 0.9f});
            Piece(root, Cylinder, Iron, {0, 0.2f, 0}, {0.12f, 0.4f, 0.12f});
            Piece(root, Cylinder, Paint, {0, 1.3f, 0}, {0.07f, 2.6f, 0.07f});
            // The canopy's base at 2.2 leaves 0.36 above a 1.84 m figure when both are at scale 1.
            Piece(root, Cone, main(ParasolYellow), {0, 2.2f, 0}, {2.4f, 0.55f, 2.4f});
            Solid(root, {0.9f, 2.6f, 0.9f});
            Shadow(root, 0.9f);
            break;
    }
}

}  // namespace

// Filled once, on the first call, by casting 0 to KindCount - 1. This relies on the enum's values
// running from 0 without gaps.
const std::array<PropKind, Props::KindCount>& Props::AllKinds() {
    static const std::array<PropKind, KindCount> all = [] {
        std::array<PropKind, KindCount> a{};
        for (int i = 0; i < KindCount; ++i) a[i] = static_cast<PropKind>(i);
        return a;
    }();
    return all;
}

// The index is not checked, so the kind must be a real enum value; a number read from data has to
// be checked before it is cast.
const char* Props::Name(PropKind kind) { return Kinds[static_cast<int>(kind)].name; }

// Tries the kinds in enum order and returns the first exact match, upper and lower case being
// distinct. An unknown or empty name gives nullopt, which the caller must handle.
std::optional<PropKind> Props::FindKind(std::string_view name) {
    for (PropKind kind : AllKinds()) {
        if (name == Name(kind)) return kind;
    }
    return std::nullopt;
}

glm::vec2 Props::Footprint(PropKind kind) { return Kinds[static_cast<int>(kind)].footprint; }

// Tests a point on the ground plane, where a vec2's y stands for world z, against the prop's
// turned rectangle. The margin widens it on every side in world units, unaffected by the prop's
// scale, and a point exactly on the edge is outside.
bool Props::Covers(const PropPlacement& prop, glm::vec2 point, float margin) {
    // Into the prop's own axes: the turn is about +y, as the transform does it.
    const float a = glm::radians(prop.turn);
    const glm::vec2 d = point - prop.at;
    const float c = std::cos(a), s = std::sin(a);
    // This is the inverse of the prop's turn. For a fence at the origin turned by 90 degrees, the
    // point (0, 0.9) becomes (-0.9, 0), inside the half extents (1, 0.1), while (0.9, 0) becomes
    // (0, 0.9) and falls outside.
    const glm::vec2 local(c * d.x - s * d.y, s * d.x + c * d.y);
    const glm::vec2 half = Footprint(prop.kind) * prop.scale + glm::vec2(margin);
    return std::fabs(local.x) < half.x && std::fabs(local.y) < half.y;
}

// Expects an object without prop parts: everything is added, nothing replaced, so a second call
// would double the pieces and the collider.
void Props::Build(GameObject& root, PropKind kind, std::optional<Color> color) {
    root.SetLayer(LayerMask::NameToLayer(LayerName));
    BuildKind(root, kind, color);
}

Prefab Props::MakePrefab(PropKind kind, std::optional<Color> color) {
    return Prefab(Name(kind), [kind, color](GameObject& root) { Build(root, kind, color); });
}

// The list moves into the builder, which only reads it, so the prefab owns its placements and can
// be built more than once. An empty list gives a bare root.
Prefab Props::MakeScenery(std::string name, std::vector<PropPlacement> props) {
    return Prefab(name, [props = std::move(props)](GameObject& root) {
        root.SetLayer(LayerMask::NameToLayer(LayerName));
        for (const PropPlacement& p : props) {
            GameObject& prop = root.GetScene().CreateGameObject(Name(p.kind), &root.GetTransform());
            Transform& t = prop.GetTransform();
            // The placement's second coordinate goes to z. Height 0 puts the prop's base level
            // with the scenery root, and as the pieces are built up from y = 0, scaling leaves the
            // base there.
            t.SetLocalPosition({p.at.x, 0.0f, p.at.y});
            t.SetLocalEulerAngles({0.0f, p.turn, 0.0f});
            // The scale is the same on all axes, as Covers assumes when it multiplies the
            // footprint by one number.
            t.SetLocalScale(glm::vec3(p.scale));
            // The colliders are on the children, so each child needs the layer that Build sets;
            // the root's own layer would not do for them.
            Build(prop, p.kind, p.color);
        }
    });
}

// Gives out the very material the lit props of this colour use, so a change made to it shows on
// all of them.
const MaterialPtr& Props::SharedMaterial(const Color& color) { return MaterialFor(color, MeshShading::Lit); }
