/*
 * Tests what a FrameBuilder gathers from a live scene: mesh batches, blob shadows, ground
 * openings, lines, world text and the sun. Each test fills an Engine with objects, calls Build
 * with a screen size and reads counts, keys and vertices from the returned RenderFrame. Build
 * hands out a reference, so values that must outlive the next Build on the same builder are copied
 * first. Several tests keep one builder across changes, because what it remembers between frames
 * must not show in the result. Where an object is destroyed, RunFrame comes before the next Build.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"

#include <algorithm>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/GroundOpening.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

using namespace platform;

namespace {

// A crowd of eleven-part figures in four colours, the way levels build them.
struct Crowd {
    // Held by the Crowd rather than made in Add, so that a second Add reuses the same material
    // objects and its parts can join the batches of the first.
    std::vector<MaterialPtr> bodies = {Material::Create("A", Color::Red()), Material::Create("B", Color::Blue()),
                                       Material::Create("C", Color::Green()), Material::Create("D", Color::Yellow())};
    // One skin shared by all figures: it adds a single batch however many body colours there are.
    MaterialPtr skin = Material::Create("Skin", Color::White());

    // Each figure is a root with a shadow and eleven child parts, so count figures give 11 * count
    // mesh renderers. They stand in rows of 50: figure 120 is at x = 20, z = 2. Numbering restarts
    // with each call, so a second crowd overlaps the first, which does not matter to the counts.
    void Add(Scene& scene, int count) {
        for (int i = 0; i < count; ++i) {
            GameObject& fig = scene.CreateGameObject("Figure");
            fig.GetTransform().SetPosition({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)});
            for (int part = 0; part < 11; ++part) {
                GameObject& go = scene.CreateGameObject("Part", &fig.GetTransform());
                // Part 2 is the one sphere, in skin; the other ten are capsules in the figure's
                // colour. Figure 5 takes bodies[5 % 4], which is C.
                go.AddComponent<MeshRenderer>(part == 2 ? BuiltinMesh::Sphere : BuiltinMesh::Capsule,
                                              part == 2 ? skin : bodies[static_cast<std::size_t>(i) % bodies.size()]);
            }
            fig.AddComponent<BlobShadow>(0.4f);
        }
    }
};

// Drawn plus culled as off screen: every renderer is accounted for.
std::size_t Instances(const RenderFrame& f) {
    // Counting the culled ones makes the sum independent of where the camera looks, so tests can
    // compare it with the number of renderers created.
    std::size_t n = static_cast<std::size_t>(f.culled);
    for (const MeshBatch& b : f.meshBatches) n += b.instances.size();
    return n;
}

}  // namespace

// Batches depend on distinct mesh and material pairs, not on the number of figures. A change that
// splits batches per object or per Add call shows up here as a rising draw call count.
TEST(FrameBuilderTest, DrawCallsStayFlatAsTheCrowdGrows) {
    Engine engine;
    engine.CreateGameObject("Camera").AddComponent<Camera>();
    engine.CreateGameObject("Ground").AddComponent<GroundRenderer>(Material::Create("Ground", Color::Green()));
    Crowd crowd;
    FrameBuilder builder;

    crowd.Add(engine.ActiveScene(), 100);
    const RenderFrame& small = builder.Build(540, 960);
    // Taken by value before the crowd grows, since small is only a reference to what the builder
    // returned.
    const int smallCalls = small.CountDrawCalls();
    EXPECT_EQ(Instances(small), 1100u);
    // The camera at the origin sees two of the first row's shadows; the rest lie off screen.
    EXPECT_EQ(small.shadows.size(), 2u);

    crowd.Add(engine.ActiveScene(), 1900);
    const RenderFrame& big = builder.Build(540, 960);
    // 2000 figures of eleven parts. The rows now reach z = 37 (figure 1899 / 50), and the five
    // batches expected below leave no room for a separate coarse capsule batch at that distance.
    EXPECT_EQ(Instances(big), 22000u);
    EXPECT_EQ(big.CountDrawCalls(), smallCalls);
    EXPECT_LE(big.CountDrawCalls(), 50);
    // Four body colours on capsules plus skin on spheres: five batches.
    EXPECT_EQ(big.meshBatches.size(), 5u);
}

// Five boxes go in and each must be either in a batch or in culled: two drawn, three culled. They
// share one mesh and material, so the single batch holds both visible ones.
TEST(FrameBuilderTest, InstancesOutsideTheViewAreCulled) {
    Engine engine;
    GameObject& cam = engine.CreateGameObject("Camera");
    cam.AddComponent<Camera>();  // at the origin, looking along +z
    const MaterialPtr mat = Material::Create("M", Color::White());
    auto box = [&](glm::vec3 p) {
        GameObject& go = engine.CreateGameObject("Box");
        go.GetTransform().SetPosition(p);
        go.AddComponent<MeshRenderer>(BuiltinMesh::Box, mat);
        return &go;
    };
    GameObject* ahead = box({0, 0, 10});
    GameObject* behind = box({0, 0, -10});
    box({200, 0, 10});  // far to the side
    box({0, 0, 1100});  // beyond the far plane (1000)
    // If half the view angle is 30 degrees, as in CameraProjection's defaults, the top edge at
    // depth 8 is 8 * tan(30) = 4.62. The centre at 5 is then outside, so the box is kept only if
    // its scaled size counts and not just its position.
    GameObject* edge = box({0, 5.0f, 8.0f});  // partly in view at the top edge
    edge->GetTransform().SetLocalScale(glm::vec3(2.0f));
    FrameBuilder builder;
    const RenderFrame& f = builder.Build(1080, 1920);
    ASSERT_EQ(f.meshBatches.size(), 1u);
    EXPECT_EQ(f.meshBatches[0].instances.size(), 2u);
    EXPECT_EQ(f.culled, 3);
    // Each transform tells what this frame made of its renderer (animators read it).
    const auto frame = static_cast<std::uint16_t>(Time::FrameCount());
    // Gathered and drawn are separate marks: the box behind the camera was looked at in this frame
    // but did not pass the cull. The frame number is compared in 16 bits, so it wraps after 65535.
    for (GameObject* o : {ahead, behind, edge}) EXPECT_TRUE(o->GetTransform().WasGatheredIn(frame));
    EXPECT_TRUE(ahead->GetTransform().WasDrawn());
    EXPECT_TRUE(edge->GetTransform().WasDrawn());
    EXPECT_FALSE(behind->GetTransform().WasDrawn());
}

TEST(FrameBuilderTest, ShadowsOffScreenAreLeftOut) {
    Engine engine;
    engine.CreateGameObject("Camera").AddComponent<Camera>();  // at the origin, looking along +z
    auto shadow = [&](glm::vec3 p, float radius) {
        GameObject& go = engine.CreateGameObject("Shadow");
        go.GetTransform().SetPosition(p);
        go.AddComponent<BlobShadow>(radius);
    };
    shadow({0, 0, 10}, 0.5f);    // ahead
    shadow({0, 0, -10}, 0.5f);   // behind
    shadow({30, 0, 10}, 0.5f);   // far to the side
    // Its centre is off the left edge, its rim reaches in.
    FrameBuilder builder;
    // Built once with only the first three shadows, both to check them and to obtain the matrices
    // from which the screen edge is worked out.
    const RenderFrame& probe = builder.Build(1080, 1920);
    ASSERT_EQ(probe.shadows.size(), 1u);
    EXPECT_FLOAT_EQ(probe.shadows[0].position.z, 10.0f);
    // Where the view's side plane crosses z = 10 at ground height: a disc
    // centred a little beyond it is still partly on screen.
    const glm::mat4 vp = probe.projection * probe.view;
    // Steps along x in hundredths until the point leaves the view, keeping the last x inside. A
    // point is within the side planes while |clip.x| <= clip.w, so no division by w is needed. The
    // error of up to 0.01 is small beside the margins used below.
    float edgeX = 0.0f;
    for (float x = 0.0f; x < 30.0f; x += 0.01f) {
        const glm::vec4 clip = vp * glm::vec4(x, 0, 10, 1);
        if (std::abs(clip.x) > clip.w) break;
        edgeX = x;
    }
    // With radius 0.5 this rim reaches back to edgeX - 0.2, inside the view. The next one only
    // reaches edgeX + 0.3 and stays outside.
    shadow({edgeX + 0.3f, 0, 10}, 0.5f);
    shadow({edgeX + 0.8f, 0, 10}, 0.5f);  // wholly off screen
    const RenderFrame& f = builder.Build(1080, 1920);
    ASSERT_EQ(f.shadows.size(), 2u);
    // The new shadow comes second, after the one straight ahead, which was created first.
    EXPECT_FLOAT_EQ(f.shadows[1].position.x, edgeX + 0.3f);
}

// No camera is created here, and Build must still draw both boxes.
TEST(FrameBuilderTest, AnOwnMaterialInstanceLeavesTheSharedOneAlone) {
    Engine engine;
    const MaterialPtr shared = Material::Create("Shared", Color::Red());
    MeshRenderer& a = engine.CreateGameObject("A").AddComponent<MeshRenderer>(BuiltinMesh::Box, shared);
    MeshRenderer& b = engine.CreateGameObject("B").AddComponent<MeshRenderer>(BuiltinMesh::Box, shared);
    FrameBuilder builder;
    EXPECT_EQ(builder.Build(100, 100).meshBatches.size(), 1u);

    // GetMaterial gives the renderer an instance of its own, so the colour change must reach
    // neither the shared material nor b. From then on GetSharedMaterial returns that own instance
    // too.
    a.GetMaterial().SetColor(Color::Blue());
    EXPECT_EQ(shared->GetColor(), Color::Red());
    EXPECT_EQ(b.GetSharedMaterial(), shared);
    EXPECT_EQ(&a.GetMaterial(), a.GetSharedMaterial().get());  // made once
    // Same mesh, but a and b now have different material objects, so one batch becomes two.
    EXPECT_EQ(builder.Build(100, 100).meshBatches.size(), 2u);

    // Destroyed and hidden renderers draw nothing, and their batches go.
    Destroy(a.GetGameObject());
    // The two ways of vanishing are tested together: a is destroyed, b merely inactive. The frame
    // is run afterwards so that the destruction is done before the builder gathers.
    b.GetGameObject().SetActive(false);
    engine.RunFrame();
    EXPECT_TRUE(builder.Build(100, 100).meshBatches.empty());
}

TEST(FrameBuilderTest, OpeningsFollowTheirObjectAndShadowsFadeWithHeight) {
    Engine engine;
    GameObject& hole = engine.CreateGameObject("Hole");
    hole.GetTransform().SetPosition({2, 0, 3});
    hole.GetTransform().SetLocalScale(glm::vec3(1.5f));
    hole.AddComponent<GroundOpening>(1.0f);
    GameObject& fig = engine.CreateGameObject("Figure");
    BlobShadow& shadow = fig.AddComponent<BlobShadow>(0.5f);
    shadow.fadeHeight = 4.0f;
    FrameBuilder builder;

    const RenderFrame& f = builder.Build(100, 100);
    ASSERT_EQ(f.openings.size(), 1u);
    // The component's radius 1.0 times the object's scale 1.5.
    EXPECT_FLOAT_EQ(f.openings[0].radius, 1.5f);  // grows with the hole
    EXPECT_EQ(f.openings[0].centre, glm::vec3(2, 0, 3));
    ASSERT_EQ(f.shadows.size(), 1u);
    EXPECT_FLOAT_EQ(f.shadows[0].alpha, shadow.strength);

    fig.GetTransform().SetPosition({0, 2, 0});  // half-way up: half as dark, still on the ground
    ASSERT_EQ(builder.Build(100, 100).shadows.size(), 1u);
    // The darkness falls linearly with height: at y = 2 with fadeHeight 4 it is strength * (1 - 2
    // / 4). Building again without a change must give the same single shadow, not add another.
    EXPECT_FLOAT_EQ(builder.Build(100, 100).shadows[0].alpha, shadow.strength * 0.5f);
    EXPECT_FLOAT_EQ(builder.Build(100, 100).shadows[0].position.y, 0.0f);

    fig.GetTransform().SetPosition({0, -1, 0});  // fallen into the hole
    // Below the ground the shadow is dropped altogether; continuing the same formula to y = -1
    // would make it darker than full strength.
    EXPECT_TRUE(builder.Build(100, 100).shadows.empty());
}

TEST(FrameBuilderTest, TheSceneSunAndTranslucentMaterials) {
    Engine engine;
    FrameBuilder builder;
    // The scene is still empty, so this is the light used when there is no sun. It is copied, to
    // be compared after the next Build.
    const glm::vec3 defaultDir = builder.Build(100, 100).light.direction;
    GameObject& sun = engine.CreateGameObject("Sun");
    DirectionalLight& light = sun.AddComponent<DirectionalLight>();
    light.intensity = 0.5f;
    sun.GetTransform().LookAt({0, -1, 0});  // straight down
    const RenderFrame& f = builder.Build(100, 100);
    EXPECT_NEAR(f.light.direction.y, -1.0f, 1e-5f);
    EXPECT_NE(f.light.direction, defaultDir);
    // The light's colour is scaled by its intensity before it reaches the frame.
    EXPECT_FLOAT_EQ(f.light.sunColor.x, light.color.r * 0.5f);

    // Only the alpha of 0.4 marks this material as translucent; nothing else is set on it. The
    // opaque box beside it must not be marked.
    engine.CreateGameObject("Wave").AddComponent<MeshRenderer>(BuiltinMesh::Sphere, Material::Create("Wave", {1, 1, 1, 0.4f}));
    engine.CreateGameObject("Box").AddComponent<MeshRenderer>(BuiltinMesh::Box, Material::Create("Box", Color::White()));
    int translucent = 0;
    for (const MeshBatch& b : builder.Build(100, 100).meshBatches) translucent += b.translucent ? 1 : 0;
    EXPECT_EQ(translucent, 1);
}

TEST(FrameBuilderTest, WorldTextDrawsOverTheSceneInSortingOrder) {
    Engine engine;
    engine.CreateGameObject("Camera").AddComponent<Camera>();
    auto text = [&](const char* s, float x, int order) -> TextMesh& {
        GameObject& go = engine.CreateGameObject(s);
        go.GetTransform().SetPosition({x, 0, 10});
        TextMesh& t = go.AddComponent<TextMesh>();
        t.SetText(s);
        // Without an outline the vertex count is just six per glyph, which the size check below
        // relies on.
        t.outline = 0.0f;
        t.sortingOrder = order;
        return t;
    };
    // Created in the opposite order to their sortingOrder, so leaving them in creation order would
    // fail. They sit on opposite sides of x = 0, so the sign of a vertex's x tells which text it
    // belongs to.
    text("+3", -2.0f, 5);
    text("Great!", 2.0f, -1);
    text("", 0.0f, 0);  // nothing to draw
    FrameBuilder builder;
    const RenderFrame& f = builder.Build(1080, 1920);
    ASSERT_EQ(f.worldQuads.size(), 1u);  // one texture (the glyph atlas): one batch
    const QuadBatch& b = f.worldQuads[0];
    EXPECT_FALSE(b.depthTest);  // point texts stay readable over the crowd
    ASSERT_EQ(b.vertices.size(), 6u * (6 + 2));  // "Great!" then "+3": six vertices a glyph
    EXPECT_GT(b.vertices.front().position.x, 0.0f);  // order -1 first (under)
    EXPECT_LT(b.vertices.back().position.x, 0.0f);   // order 5 last (on top)
    EXPECT_EQ(f.fontAtlas, Font::Default()->Atlas().get());
}

// Both objects ask for the same mesh and material; only the distance makes them differ, and that
// alone must split them into two batches.
TEST(FrameBuilderTest, FarAwayCapsulesUseTheCoarseMesh) {
    Engine engine;
    engine.CreateGameObject("Camera").AddComponent<Camera>();
    const MaterialPtr mat = Material::Create("M", Color::White());
    for (float z : {3.0f, 200.0f}) {
        GameObject& go = engine.CreateGameObject("Part");
        go.GetTransform().SetPosition({0, 0, z});
        go.AddComponent<MeshRenderer>(BuiltinMesh::Capsule, mat);
    }
    FrameBuilder builder;
    const RenderFrame& f = builder.Build(540, 960);
    const Mesh* full = MeshFactory::Get(BuiltinMesh::Capsule).get();
    ASSERT_EQ(f.meshBatches.size(), 2u);
    for (const MeshBatch& b : f.meshBatches) {
        ASSERT_EQ(b.instances.size(), 1u);
        // The batch is recognised by where its instance stands, so the order of the two batches
        // does not matter. Column 3 of the matrix is the translation, here with z = 3 or z = 200.
        const bool near = b.instances[0].model[3].z < 10.0f;
        EXPECT_EQ(b.mesh, near ? full : full->GetLod().get());
    }
    // The coarse mesh must have less than a third of the full one's indices, or the swap would
    // save little.
    EXPECT_LT(full->GetLod()->Indices().size() * 3, full->Indices().size());
}

namespace {

// Compares order and exact values, with no tolerance, so reused results must equal freshly
// computed ones to the bit. A failed ASSERT leaves only this function; the calling test goes on.
void ExpectSameInstances(const std::vector<MeshInstance>& got, const std::vector<MeshInstance>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].model, want[i].model) << "instance " << i;
        EXPECT_EQ(got[i].color, want[i].color) << "instance " << i;
    }
}

// The mesh part of a frame by batch identity: a builder that has gathered
// before may keep its batches in another order than a fresh one.
void ExpectSameMeshes(const RenderFrame& got, const RenderFrame& want) {
    // Equal batch counts plus finding each wanted batch rule out both missing and surplus ones,
    // provided no mesh and material pair occurs twice. Within a batch the instances must still be
    // in the same order.
    EXPECT_EQ(got.culled, want.culled);
    ASSERT_EQ(got.meshBatches.size(), want.meshBatches.size());
    for (const MeshBatch& w : want.meshBatches) {
        auto it = std::find_if(got.meshBatches.begin(), got.meshBatches.end(), [&](const MeshBatch& g) {
            return g.mesh == w.mesh && g.materialKey == w.materialKey;
        });
        // Has to stop here on failure, as the lines below dereference it.
        ASSERT_NE(it, got.meshBatches.end()) << "missing batch of " << w.mesh->GetName();
        EXPECT_EQ(it->texture, w.texture);
        EXPECT_EQ(it->shading, w.shading);
        EXPECT_EQ(it->translucent, w.translucent);
        ExpectSameInstances(it->instances, w.instances);
    }
}

}  // namespace

TEST(FrameBuilderTest, ASmallSceneGathersTheExpectedBatchesInOrder) {
    Engine engine;
    engine.CreateGameObject("Camera").AddComponent<Camera>();  // at the origin, looking along +z
    const MaterialPtr red = Material::Create("Red", Color::Red());
    const MaterialPtr blue = Material::Create("Blue", {0, 0, 1, 0.5f});
    auto part = [&](BuiltinMesh mesh, const MaterialPtr& mat, glm::vec3 p) -> MeshRenderer& {
        GameObject& go = engine.CreateGameObject("Part");
        go.GetTransform().SetPosition(p);
        return go.AddComponent<MeshRenderer>(mesh, mat);
    };
    part(BuiltinMesh::Box, red, {0, 0, 6});
    part(BuiltinMesh::Box, blue, {1, 0, 6});
    part(BuiltinMesh::Box, red, {0, 0, -6});  // behind the camera
    MeshRenderer& offsetBox = part(BuiltinMesh::Box, red, {-1, 0, 6});
    // The offset is applied in mesh space, before the object's own placement: the expected model
    // is transform * offset, so the box shrinks to half about its own centre and stays at x = -1.
    offsetBox.SetMeshOffset(glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)));
    MeshRenderer& ball = part(BuiltinMesh::Sphere, red, {0, 1, 5});

    FrameBuilder builder;
    // Batches point at the factory's shared meshes, so identity can be checked by address.
    const Mesh* box = MeshFactory::Get(BuiltinMesh::Box).get();
    const Mesh* sphere = MeshFactory::Get(BuiltinMesh::Sphere).get();
    auto at = [](glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); };
    const glm::vec4 redColor(1, 0, 0, 1), blueColor(0, 0, 1, 0.5f);
    {
        const RenderFrame& f = builder.Build(540, 960);
        EXPECT_EQ(f.culled, 1);
        ASSERT_EQ(f.meshBatches.size(), 3u);  // in the order they first appear
        EXPECT_EQ(f.meshBatches[0].mesh, box);
        EXPECT_EQ(f.meshBatches[0].materialKey, red.get());
        ExpectSameInstances(f.meshBatches[0].instances,
                            {{at({0, 0, 6}), redColor}, {at({-1, 0, 6}) * offsetBox.GetMeshOffset(), redColor}});
        EXPECT_EQ(f.meshBatches[1].materialKey, blue.get());
        EXPECT_TRUE(f.meshBatches[1].translucent);
        ExpectSameInstances(f.meshBatches[1].instances, {{at({1, 0, 6}), blueColor}});
        EXPECT_EQ(f.meshBatches[2].mesh, sphere);
        ExpectSameInstances(f.meshBatches[2].instances, {{at({0, 1, 5}), redColor}});
    }
    // A batch keeps its place while it draws; one that draws nothing goes.
    ball.GetTransform().SetPosition({0, 1, -5});
    // The ball moves behind the camera and also gets a material of its own. As it is culled,
    // neither its old sphere batch nor a new blue one may appear. Culled is now 2: the ball and
    // the box at z = -6.
    ball.GetMaterial().SetColor(Color::Blue());
    const RenderFrame& f = builder.Build(540, 960);
    EXPECT_EQ(f.culled, 2);
    ASSERT_EQ(f.meshBatches.size(), 2u);
    EXPECT_EQ(f.meshBatches[0].materialKey, red.get());
    EXPECT_EQ(f.meshBatches[1].materialKey, blue.get());

    // An offset whose last row is not 0 0 0 1 takes the whole product.
    glm::mat4 skewed(1.0f);
    // glm indexes column first, so this is column 2, row 3: the last row becomes 0 0 0.25 1.
    // Multiplied by the translation to (-1, 0, 6), column 2 becomes (-0.25, 0, 2.5, 0.25). A
    // shortcut that takes the last row for 0 0 0 1 would leave it at (0, 0, 1, 0).
    skewed[2][3] = 0.25f;
    offsetBox.SetMeshOffset(skewed);
    const RenderFrame& g = builder.Build(540, 960);
    ASSERT_EQ(g.meshBatches.size(), 2u);
    ExpectSameInstances(g.meshBatches[0].instances, {{at({0, 0, 6}), redColor}, {at({-1, 0, 6}) * skewed, redColor}});
}

// Gathering reuses what did not change since the last frame; after every kind
// of change it must give what a builder that never gathered before gives.
TEST(FrameBuilderTest, AGatheringAfterChangesMatchesAFreshOne) {
    // The parts hang under one figure, so moving the figure changes their world matrices although
    // nothing is set on the parts themselves.
    Engine engine;
    GameObject& camera = engine.CreateGameObject("Camera");
    camera.AddComponent<Camera>();
    const MaterialPtr red = Material::Create("Red", Color::Red());
    const MaterialPtr green = Material::Create("Green", Color::Green());
    GameObject& figure = engine.CreateGameObject("Figure");
    figure.GetTransform().SetPosition({0, 0, 8});
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 4; ++i) {
        GameObject& go = engine.CreateGameObject("Part", &figure.GetTransform());
        go.GetTransform().SetLocalPosition({0.5f * static_cast<float>(i), 0, 0});
        parts.push_back(&go.AddComponent<MeshRenderer>(i == 0 ? BuiltinMesh::Sphere : BuiltinMesh::Capsule, red));
    }
    MeshRenderer& loose = engine.CreateGameObject("Loose").AddComponent<MeshRenderer>(BuiltinMesh::Box, green);
    loose.GetTransform().SetPosition({2, 0, 8});

    // Lives through all the steps, so it carries whatever it remembers from one to the next.
    FrameBuilder builder;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and their order counts. For instance, "material colour"
    // recolours green after part 0 has taken it, so it touches two renderers, and "own material
    // again" changes a colour while the material object stays the same. Steps that hide something
    // are followed by one that brings it back.
    const Step steps[] = {
        {"nothing", [] {}},
        {"parent moved", [&] { figure.GetTransform().SetPosition({1, 0, 9}); }},
        {"part turned", [&] { parts[1]->GetTransform().SetLocalEulerAngles({0, 0, 90}); }},
        {"mesh offset", [&] { parts[2]->SetMeshOffset(glm::scale(glm::mat4(1.0f), glm::vec3(3.0f))); }},
        {"mesh swapped", [&] { parts[3]->SetMesh(BuiltinMesh::Box); }},
        {"material swapped", [&] { parts[0]->SetSharedMaterial(green); }},
        {"material colour", [&] { green->SetColor(Color::Blue()); }},
        {"own material", [&] { parts[2]->GetMaterial().SetColor(Color::Yellow()); }},
        {"own material again", [&] { parts[2]->GetMaterial().SetColor(Color::Red()); }},
        {"mesh taken", [&] { parts[3]->SetMesh(MeshPtr{}); }},
        {"mesh back", [&] { parts[3]->SetMesh(BuiltinMesh::Capsule); }},
        {"camera turned away", [&] { camera.GetTransform().SetEulerAngles({0, 180, 0}); }},
        {"camera back", [&] { camera.GetTransform().SetEulerAngles({0, 0, 0}); }},
        {"far off: coarse meshes", [&] { figure.GetTransform().SetPosition({0, 0, 300}); }},
        {"camera walks up", [&] { camera.GetTransform().SetPosition({0, 0, 290}); }},
        {"half out of view", [&] { loose.GetTransform().SetPosition({0, 0, 280}); }},
        {"part hidden", [&] { parts[1]->GetGameObject().SetActive(false); }},
        {"part shown", [&] { parts[1]->GetGameObject().SetActive(true); }},
        {"renderer replaced",
         [&] {
             // After this the reference loose is dead, so no later step may use it. The
             // replacement stands at z = 295, in front of the camera that an earlier step left at
             // z = 290.
             Destroy(loose.GetGameObject());
             engine.RunFrame();
             GameObject& again = engine.CreateGameObject("Again");
             again.GetTransform().SetPosition({-1, 1, 295});
             again.AddComponent<MeshRenderer>(BuiltinMesh::Box, green);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // A new builder for each step has no past, so its frame is the reference for the scene as
        // it now stands.
        FrameBuilder fresh;
        ExpectSameMeshes(builder.Build(540, 960), fresh.Build(540, 960));
    }
}

TEST(FrameBuilderTest, ARendererMadeWhereAGoneOneWasIsGatheredAfresh) {
    Engine engine;
    const MaterialPtr mat = Material::Create("M", Color::White());
    auto make = [&](glm::vec3 p) -> MeshRenderer& {
        GameObject& go = engine.CreateGameObject("Box");
        go.GetTransform().SetPosition(p);
        return go.AddComponent<MeshRenderer>(BuiltinMesh::Box, mat);
    };
    FrameBuilder builder;
    MeshRenderer& first = make({0, 0, 5});
    // Lets the builder see the first box at (0, 0, 5), so that there is something stale to reuse.
    builder.Build(100, 100);
    Destroy(first.GetGameObject());
    engine.RunFrame();
    // Outside sanitizer builds the slab hands the next renderer the gone one's
    // memory, with the same place in the registry.
    make({1, 2, 7});
    const RenderFrame& f = builder.Build(100, 100);
    ASSERT_EQ(f.meshBatches.size(), 1u);
    // Mesh and material are the same as before, so only the matrix can tell whether the new box
    // was really read.
    ExpectSameInstances(f.meshBatches[0].instances, {{glm::translate(glm::mat4(1.0f), {1, 2, 7}), glm::vec4(1.0f)}});
}

TEST(FrameBuilderTest, WorldTextFollowsItsChangesFromFrameToFrame) {
    Engine engine;
    engine.CreateGameObject("Camera").AddComponent<Camera>();
    GameObject& go = engine.CreateGameObject("Points");
    go.GetTransform().SetPosition({0, 0, 10});
    TextMesh& t = go.AddComponent<TextMesh>();
    t.outline = 0.0f;
    t.SetText("+3");
    FrameBuilder builder;
    // Returns a copy, because later calls build again with the same builder and the results are
    // compared side by side. No batch at all counts as no vertices.
    auto vertices = [&]() -> std::vector<QuadVertex> {
        const RenderFrame& f = builder.Build(1080, 1920);
        return f.worldQuads.empty() ? std::vector<QuadVertex>{} : f.worldQuads[0].vertices;
    };
    const std::vector<QuadVertex> centred = vertices();
    EXPECT_EQ(centred.size(), 6u * 2);
    EXPECT_EQ(vertices().size(), 6u * 2);  // the same again, not twice as many

    t.SetText("+12");
    // One glyph more, so 18 vertices; the next change goes back to 12, so the list must shrink as
    // well as grow.
    EXPECT_EQ(vertices().size(), 6u * 3);
    t.SetText("+3");
    EXPECT_EQ(vertices().size(), 6u * 2);
    // The anchor is assigned without any setter call and the text stays the same, so the builder
    // has to notice the new value when it gathers.
    t.anchor = TextAnchor::MiddleLeft;  // starts at the object: shifted right
    const std::vector<QuadVertex> left = vertices();
    ASSERT_EQ(left.size(), centred.size());
    EXPECT_GT(left[0].position.x, centred[0].position.x);
    t.SetText("");
    // An emptied text must take its batch with it, not leave one without vertices.
    EXPECT_TRUE(builder.Build(1080, 1920).worldQuads.empty());
}

TEST(FrameBuilderTest, LinesAreRibbonsFacingTheEyeHalosFirst) {
    Engine engine;
    engine.CreateGameObject("Camera").AddComponent<Camera>();  // at the origin, looking along +z
    auto line = [&](glm::vec3 at, std::vector<glm::vec3> points) -> LineRenderer& {
        GameObject& go = engine.CreateGameObject("Line");
        go.GetTransform().SetPosition(at);
        LineRenderer& l = go.AddComponent<LineRenderer>();
        l.SetPositions(std::move(points));
        return l;
    };
    // The middle point is half-way along the length of 4, so it gets width 0.4, the mean of 0.2
    // and 0.6, and purple, the mean of red and blue. Lengths are equal here, so both segments
    // change by the same amount.
    LineRenderer& bolt = line({}, {{0, 0, 10}, {2, 0, 10}, {4, 0, 10}});
    bolt.startWidth = 0.2f;
    bolt.endWidth = 0.6f;
    bolt.startColor = Color::Red();
    bolt.endColor = Color::Blue();
    bolt.glow = 2.0f;
    bolt.glowColor = Color::Green();
    // Its points are offsets from the object at z = 12. Width and colours keep their defaults,
    // which the last check expects to be 0.1 and white.
    LineRenderer& local = line({0, 0, 12}, {{0, 0, 0}, {1, 0, 0}});
    local.useWorldSpace = false;
    line({}, {{0, 0, 10}});               // one point: nothing to draw
    line({}, {{0, 0, 10}, {0, 0, 10}});   // no length: nothing either

    FrameBuilder builder;
    const RenderFrame& f = builder.Build(1080, 1920);
    ASSERT_EQ(f.worldQuads.size(), 1u);
    const std::vector<QuadVertex>& v = f.worldQuads[0].vertices;
    // Six corners a segment: the halo's two, then the cores' two and one.
    ASSERT_EQ(v.size(), 6u * (2 + 2 + 1));
    // Each segment is (start - side, end - side, end + side, start - side,
    // end + side, start + side); seen from the eye the side points up.
    auto expectSegment = [&](std::size_t at, glm::vec3 from, glm::vec3 to, float halfFrom, float halfTo,
                             glm::vec4 colourFrom, glm::vec4 colourTo) {
        // The eye and all the lines lie in the plane y = 0, so the direction across the ribbon is
        // exactly y along its whole length, not just in the middle of the screen.
        const glm::vec3 up(0, 1, 0);
        const glm::vec3 want[6] = {from - up * halfFrom, to - up * halfTo,     to + up * halfTo,
                                   from - up * halfFrom, to + up * halfTo, from + up * halfFrom};
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(at + i);
            EXPECT_NEAR(glm::length(v[at + i].position - want[i]), 0.0f, 1e-5f);
            // Corners 0, 3 and 5 lie at the segment's start, the others at its end.
            const glm::vec4 colour = (i == 0 || i == 3 || i == 5) ? colourFrom : colourTo;
            EXPECT_NEAR(glm::length(v[at + i].color - colour), 0.0f, 1e-5f);
        }
    };
    const glm::vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1), purple(0.5f, 0, 0.5f, 1), green(0, 1, 0, 1), white(1);
    // Widths run from start to end along the length: 0.2 to 0.6, the halo twice that.
    expectSegment(0, {0, 0, 10}, {2, 0, 10}, 0.2f, 0.4f, green, green);
    // At x = 2 this segment starts with the half width 0.4 with which the one before ended, so the
    // halo has no step at the joint. The glow of 2 doubles the core's half widths of 0.2 and 0.3.
    expectSegment(6, {2, 0, 10}, {4, 0, 10}, 0.4f, 0.6f, green, green);
    expectSegment(12, {0, 0, 10}, {2, 0, 10}, 0.1f, 0.2f, red, purple);
    expectSegment(18, {2, 0, 10}, {4, 0, 10}, 0.2f, 0.3f, purple, blue);
    expectSegment(24, {0, 0, 12}, {1, 0, 12}, 0.05f, 0.05f, white, white);  // in its object's space
}

TEST(FrameBuilderTest, AMeshMadeWhereAGoneOneWasIsMeasuredAfresh) {
    Engine engine;
    engine.CreateGameObject("Camera").AddComponent<Camera>();  // at the origin, looking along +z
    // The corners lie sqrt(3) * half from the mesh's origin: 0.87 for half 0.5 and 17.3 for half
    // 10. The object is 3 behind the camera, so a size remembered from the small mesh would
    // wrongly cull the big one.
    auto cube = [](float half) {
        auto m = std::make_shared<Mesh>("Cube");
        for (float x : {-half, half})
            for (float y : {-half, half}) m->AddVertex({x, y, -half}, {0, 0, -1});
        m->AddTriangle(0, 1, 2);
        return m;
    };
    GameObject& go = engine.CreateGameObject("Part");
    go.GetTransform().SetPosition({0, 0, -3});  // behind the camera: only a big mesh reaches into view
    MeshRenderer& r = go.AddComponent<MeshRenderer>(cube(0.5f), Material::Create("M", Color::White()));
    FrameBuilder builder;
    EXPECT_EQ(builder.Build(100, 100).culled, 1);
    // Outside sanitizer builds the heap hands the big mesh the small one's memory.
    r.SetMesh(MeshPtr());
    // The small mesh has to be let go first, in a separate call. The argument is built before
    // SetMesh runs, so in a single call the old mesh would still be alive and the new one could
    // not land in its memory.
    r.SetMesh(cube(10.0f));
    EXPECT_EQ(builder.Build(100, 100).culled, 0);
}
