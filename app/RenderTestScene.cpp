/*
 * Builds a scene by hand in which the renderer and the UI widgets can be looked at together. Build
 * places the camera, ground and hole, then the crowd and props, and then ties the hole to the
 * HUD's joystick through a small driver component. From then on only that driver moves things:
 * each frame it shifts the hole and sets the camera at a fixed offset from it. The HUD's numbers
 * and bars are samples with no game behind them.
 */
#include "app/RenderTestScene.h"

#include "app/prefabs/Figure.h"

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/GroundOpening.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

using namespace platform;

namespace {

struct Palette {
    std::vector<MaterialPtr> bodies;
};

// The shadow size is meant before scaling: it is divided by the x scale, so a crate with shadow
// 0.6 and scale 0.8 passes 0.75. The floor of 0.001 avoids a division by zero, and a shadow of 0
// adds no component.
void Prop(Scene& scene, BuiltinMesh mesh, glm::vec3 pos, glm::vec3 scale, const MaterialPtr& mat, float shadow) {
    GameObject& go = scene.CreateGameObject("Prop");
    go.GetTransform().SetPosition(pos);
    go.GetTransform().SetLocalScale(scale);
    go.AddComponent<MeshRenderer>(mesh, mat);
    if (shadow > 0) go.AddComponent<BlobShadow>(shadow / std::max(scale.x, 1e-3f));
}

void Tree(Scene& scene, glm::vec3 pos, const MaterialPtr& trunk, const MaterialPtr& leaves) {
    // The trunk passes 0 for its shadow, so a tree casts just one, from its leaves.
    Prop(scene, BuiltinMesh::Cylinder, pos + glm::vec3(0, 0.6f, 0), {0.3f, 0.6f, 0.3f}, trunk, 0.0f);
    Prop(scene, BuiltinMesh::Sphere, pos + glm::vec3(0, 1.8f, 0), {1.5f, 1.5f, 1.5f}, leaves, 1.0f);
}


// Steers the test scene's hole with the joystick (or the arrow keys), the
// camera following, so the renderer can be tried by hand.
class TestHoleDriver : public Component {
public:
    // Filled in by Build after the component is added. While it points at nothing, the axes alone
    // steer.
    Ref<FloatingJoystick> joystick;
    Ref<GameObject> cameraObject;
    float speed = 8.0f;

    void Update() override {
        glm::vec2 d(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
        // A held stick replaces the axes instead of adding to them; once it is let go, the axes
        // count again.
        if (FloatingJoystick* j = joystick.Get(); j && j->IsHeld()) d = j->Direction();
        Transform& t = GetTransform();
        // The stick's y becomes z, so the hole stays at its height. Scaling by the frame time
        // makes the speed independent of frame rate: a full push at 60 frames a second moves it 8
        // / 60 = 0.133 units.
        const glm::vec3 p = t.GetPosition() + glm::vec3(d.x, 0.0f, d.y) * speed * Time::DeltaTime();
        t.SetPosition(p);
        if (GameObject* cam = cameraObject.Get()) {
            // Uses the position just computed, so the camera does not trail the hole by a frame.
            // Its rotation is left as Build set it.
            cam->GetTransform().SetPosition(p + _cameraOffset);
        }
    }
    // Takes the offset once, from where Build put the two: (0, 17, -13) minus (0, 0, -3) gives (0,
    // 17, -10). Moving either one in Build changes the view without further edits here.
    void Start() override {
        if (GameObject* cam = cameraObject.Get()) _cameraOffset = cam->GetTransform().GetPosition() - GetTransform().GetPosition();
    }

private:
    glm::vec3 _cameraOffset{0.0f};
};

// Returns the joystick because the driver needs it; the scene holds the object, so the pointer
// stays good after this function ends.
FloatingJoystick* Hud(Scene& scene) {
    Canvas& canvas = UIFactory::CreateCanvas(scene, "HUD");
    Transform& root = canvas.GetTransform();
    FloatingJoystick& joystick = UIFactory::CreateJoystick(root);
    const Color ink{0.24f, 0.16f, 0.38f, 1.0f};
    const glm::vec2 top(0.5f, 1.0f);

    // Level number and countdown.
    Image& levelPill = UIFactory::CreatePanel(root, "LevelPill", top, {0, -130}, {260, 96}, {1, 1, 1, 0.95f}, 48);
    Text& level = UIFactory::CreateText(levelPill.GetTransform(), "Level", "Lv. 3", {0.5f, 0.5f}, {0, 0}, {260, 96}, 56, ink);
    level.outline = 0;
    UIFactory::CreateText(root, "Timer", "0:58", top, {0, -240}, {300, 90}, 72);

    // The race: the player's bar and two rivals, the leader wearing the crown.
    const Color colors[] = {{0.3f, 0.62f, 1.0f}, {1.0f, 0.4f, 0.42f}, {1.0f, 0.74f, 0.2f}};
    const float values[] = {0.62f, 0.45f, 0.3f};
    for (int i = 0; i < 3; ++i) {
        // The bars land at -340, -396 and -452; with a height of 40 that leaves gaps of 16.
        const float y = -340.0f - 56.0f * static_cast<float>(i);
        Slider& bar = UIFactory::CreateBar(root, "RaceBar", top, {0, y}, {640, 40}, {0.2f, 0.14f, 0.32f, 0.35f}, colors[i]);
        bar.SetValueWithoutNotify(values[i]);
        // The crown goes to the first bar by index, not by comparing values, so the largest value
        // must stay first in the list.
        if (i == 0) UIFactory::CreateIcon(bar.GetTransform(), "FirstPlace", IconKind::FirstPlace, {0, 0.5f}, {-50, 6}, {76, 76});
    }

    // The upgrade bar over the hole's side of the screen.
    Slider& upgrade = UIFactory::CreateBar(root, "UpgradeBar", {0.5f, 0.0f}, {0, 330}, {560, 54}, {1, 1, 1, 0.55f},
                                           {0.45f, 0.86f, 0.4f});
    upgrade.SetValueWithoutNotify(0.4f);

    // Power-up icons with their cooldown fill.
    const IconKind icons[] = {IconKind::Magnet, IconKind::Ball, IconKind::Rocket, IconKind::Lightning};
    for (int i = 0; i < 4; ++i) {
        // Centres fall at -240, -80, 80 and 240, which keeps the row of four symmetric about the
        // middle. Another icon would need a new start value as well as a new loop bound.
        const glm::vec2 pos(-240.0f + 160.0f * static_cast<float>(i), 200.0f);
        Image& back = UIFactory::CreateIcon(root, "PowerUp", IconKind::Circle, {0.5f, 0.0f}, pos, {130, 130}, {1, 1, 1, 0.9f});
        Image& fill = UIFactory::CreateIcon(back.GetTransform(), "Cooldown", IconKind::Circle, {0.5f, 0.5f}, {0, 0}, {130, 130},
                                            {0.25f, 0.18f, 0.4f, 0.35f});
        fill.fillMethod = Image::FillMethod::Radial360;
        // Shows four stages of the radial fill side by side: 0.25, 0.5, 0.75 and 1.
        fill.SetFillAmount(0.25f * static_cast<float>(i + 1));
        UIFactory::CreateIcon(back.GetTransform(), "Icon", icons[i], {0.5f, 0.5f}, {0, 0}, {96, 96});
    }

    // The haptics switch and the tutorial hand.
    UIFactory::CreateToggle(root, "Haptics", IconKind::HapticsOn, IconKind::HapticsOff, {1, 1}, {-90, -130}, {110, 110});
    Image& hand = UIFactory::CreateIcon(root, "TutorialHand", IconKind::TutorialHand, {0.5f, 0.0f}, {60, 560}, {200, 200});
    // Takes the hand out of pointer hits, so a drag that begins on the picture is not caught by
    // it.
    hand.raycastTarget = false;
    UIFactory::CreateText(root, "TutorialText", "Drag to move", {0.5f, 0.0f}, {0, 760}, {800, 100}, 64);
    return &joystick;
}

}  // namespace

// The crowd is roughly square: the row width is the root of the count, rounded up, so 300 figures
// stand 18 to a row in 17 rows, the last holding 12. A count of 0 still builds everything but the
// figures.
void RenderTestScene::Build(Scene& scene, int figureCount) {
    GameObject& camGo = scene.CreateGameObject("Main Camera");
    camGo.SetTag("MainCamera");
    Camera& cam = camGo.AddComponent<Camera>();
    cam.fieldOfView = 55.0f;
    camGo.GetTransform().SetPosition({0.0f, 17.0f, -13.0f});
    camGo.GetTransform().LookAt({0.0f, 0.0f, 3.0f});

    // Ground large enough for the biggest crowd.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(figureCount)))));
    const float spacing = 1.1f;
    // Grows with the crowd once it outgrows the minimum: 300 figures give 18 * 1.1 + 20 = 39.8, so
    // 40 is used, while 1000 give 32 * 1.1 + 20 = 55.2. The depth is doubled below, as rows extend
    // in +z only.
    const float extent = std::max(40.0f, columns * spacing + 20.0f);
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.GetTransform().SetLocalScale({extent, 1.0f, extent * 2.0f});
    ground.AddComponent<GroundRenderer>(Material::Create("Ground", {0.62f, 0.86f, 0.48f}));

    GameObject& hole = scene.CreateGameObject("Hole");
    hole.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
    hole.GetTransform().SetLocalScale(glm::vec3(1.6f));
    GroundOpening& opening = hole.AddComponent<GroundOpening>(1.0f);
    opening.rimColor = {0.55f, 0.35f, 1.0f, 1.0f};
    opening.rimWidth = 0.09f;

    Palette pal;
    pal.bodies = {Material::Create("Figure Red", {1.0f, 0.36f, 0.38f}), Material::Create("Figure Blue", {0.3f, 0.62f, 1.0f}),
                  Material::Create("Figure Yellow", {1.0f, 0.8f, 0.25f}), Material::Create("Figure Purple", {0.68f, 0.45f, 0.95f})};

    // Figures in blocks of one colour each, ahead of the hole.
    const int blockColumns = std::max(1, columns / 2);
    for (int i = 0; i < figureCount; ++i) {
        const int col = i % columns, row = i / columns;
        // Left or right half gives 0 or 1, and every second band of rows adds 2. With 18 columns a
        // block is 9 wide, so column 12 in row 10 gets 1 + 2 = 3, the purple.
        const int block = (col / blockColumns) + 2 * ((row / std::max(1, blockColumns)) % 2);
        // The wrap is needed for odd widths: with 5 columns a block is 2 wide, so column 4 in row
        // 2 gives 2 + 2 = 4, which wraps to the first colour.
        const MaterialPtr& body = pal.bodies[static_cast<size_t>(block) % pal.bodies.size()];
        // The callback reaches the material by reference, which holds while `pal` lives. A prefab
        // kept beyond Build would need its own copy.
        GameObject& fig = Instantiate(Figure::MakePrefab([&](GameObject&, const FigureParts& parts) {
            Figure::SetBlockMaterial(parts, body);
        }));
        // Centres the rows on x = 0: 5 columns run from -2.2 to 2.2.
        const float x = (static_cast<float>(col) - static_cast<float>(columns - 1) * 0.5f) * spacing;
        const float z = 1.0f + static_cast<float>(row) * spacing;
        fig.GetTransform().SetPosition({x, 0.0f, z});
        // Varies the turn without a random source, so each build looks the same. As 37 and 40
        // share no factor, forty figures in a row get forty different angles from 160 to 199
        // degrees; figure 1 gets 180 + 37 - 20 = 197.
        fig.GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f + static_cast<float>((i * 37) % 40) - 20.0f), glm::vec3(0, 1, 0)));
    }

    const MaterialPtr trunk = Material::Create("Trunk", {0.62f, 0.42f, 0.3f});
    const MaterialPtr leaves = Material::Create("Leaves", {0.3f, 0.72f, 0.38f});
    const MaterialPtr crate = Material::Create("Crate", {1.0f, 0.62f, 0.3f});
    for (float side : {-1.0f, 1.0f}) {
        Tree(scene, {side * 8.5f, 0, 2.0f}, trunk, leaves);
        Tree(scene, {side * 9.0f, 0, 9.0f}, trunk, leaves);
        Prop(scene, BuiltinMesh::Box, {side * 6.5f, 0.4f, -4.0f}, {0.8f, 0.8f, 0.8f}, crate, 0.6f);
    }

    TestHoleDriver& driver = hole.AddComponent<TestHoleDriver>();
    // Both references are set after AddComponent, so they must be in place before the driver's
    // Start runs; without the camera there, the offset would stay zero.
    driver.joystick = Hud(scene);
    driver.cameraObject = &camGo;

    GameObject& cheer = scene.CreateGameObject("PointText");
    cheer.GetTransform().SetPosition({2.2f, 1.5f, -3.0f});
    TextMesh& tm = cheer.AddComponent<TextMesh>();
    tm.SetText("+3");
    tm.fontSize = 1.4f;
    tm.color = {1.0f, 0.9f, 0.3f, 1.0f};

    GameObject& confetti = scene.CreateGameObject("Confetti");
    confetti.GetTransform().SetPosition({0.0f, 0.5f, -3.0f});
    ParticleSystem& ps = confetti.AddComponent<ParticleSystem>();
    ps.settings = ParticlePresets::Collect();
    // Must follow the preset's assignment, which replaces the whole settings and would undo this
    // rate.
    ps.settings.emitRate = 25.0f;
    ps.Play();
}
