/*
 * Builds the game scene's extras once, by creating objects, adding components and handing them
 * references to each other; what happens during play is left to those components.
 * BuildPresentation is the way in. It first makes the parts that need no HUD, then, if the HUD
 * root, the camera and the hole are all given, the power-up row, the radar, the coin counter and
 * the win show. HUD parts hang under the HUD root and the win show under the camera, while the
 * managers get scene objects of their own.
 */
#include "app/hud/PresentationHud.h"

#include <glm/gtc/quaternion.hpp>

#include "app/hud/HudStyle.h"
#include "app/hud/LevelLook.h"
#include "app/hud/PresentationData.h"
#include "framework/services/SoundManager.h"
#include "game/flow/DebugLogController.h"
#include "game/flow/FocusPauseController.h"
#include "game/flow/ViewManager.h"
#include "game/flow/WinAnimPlayer.h"
#include "game/flow/WinPresentationDirector.h"
#include "game/flow/WinTextController.h"
#include "game/hole/Hole.h"
#include "game/hud/CameraProjector.h"
#include "game/hud/CoinRewarder.h"
#include "game/hud/CollectibleHUDCollector.h"
#include "game/hud/RivalsProgressFeeder.h"
#include "game/hud/ScoreGroupUIController.h"
#include "game/hud/ScoreUIController.h"
#include "game/powerups/PowerUpHUD.h"
#include "game/powerups/PowerUpHUDHolder.h"
#include "game/powerups/RadarIndicatorTargetChooser.h"
#include "game/powerups/RadarManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

using namespace platform;

namespace {

// Used for both the counter's icon and the flying coins' material, so that a coin matches the icon
// it flies to.
constexpr Color Coin{1.0f, 0.8f, 0.2f, 1.0f};

// The pause's mute; the player's sound switch is left as it is.
void MuteSoundWhilePaused(bool muted) { KeldoGames::SoundManager::SetMuted(muted); }

// An icon: the power-up's picture in a dark disc, with a light ring that
// empties as the cooldown runs out.
Prefab PowerUpIconTemplate() {
    // The builder captures nothing, so the prefab can be kept and used after the function that
    // made it has returned.
    return Prefab("PowerUpIcon", [](GameObject& root) {
        RectTransform& rect = root.AddComponent<RectTransform>();
        // Anchored to the lower left corner of whatever parent the icon is put under, so that
        // parent has to span the whole HUD.
        rect.SetAnchored({0.0f, 0.0f}, {96, 380}, {124, 124});
        Image& disc = UIFactory::CreateIcon(root.GetTransform(), "Disc", IconKind::Circle, {0.5f, 0.5f}, {0, 0}, {124, 124},
                                            HudStyle::Track);
        // The icon's images are for show only; as raycast targets they would catch touches meant
        // for the game below.
        disc.raycastTarget = false;
        Image& fill = UIFactory::CreateIcon(root.GetTransform(), "Fill", IconKind::Ring, {0.5f, 0.5f}, {0, 0}, {124, 124},
                                            HudStyle::Gold);
        // A radial fill lets PowerUpHUD show a part of the ring by its fill amount alone, without
        // resizing the image.
        fill.fillMethod = Image::FillMethod::Radial360;
        fill.raycastTarget = false;
        // All three images share one centre. At 80 across in a disc of 124, the picture leaves 22
        // on each side for the ring.
        Image& icon = UIFactory::CreateIcon(root.GetTransform(), "Icon", IconKind::Circle, {0.5f, 0.5f}, {0, 0}, {80, 80});
        icon.raycastTarget = false;
        root.AddComponent<PowerUpHUD>().SetImages(&icon, &fill);
    });
}

void BuildPowerUpRow(RectTransform& root) {
    RectTransform& row = UIFactory::CreateRect(root.GetTransform(), "PowerUps", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The rect is created with no size in the middle of the root; stretching it makes its corners
    // those of the root. Without this the icons' corner anchor would refer to the middle of the
    // screen.
    row.SetStretched();
    // Each picture stands beside its own type, so a new power-up needs both in one pair.
    row.GetGameObject().AddComponent<PowerUpHUDHolder>().Configure(
        PowerUpIconTemplate(),
        {{Icons::Get(IconKind::Magnet), PowerUpType::Magnet},
         {Icons::Get(IconKind::Ball), PowerUpType::Balls},
         {Icons::Get(IconKind::Rocket), PowerUpType::Rockets},
         {Icons::Get(IconKind::Lightning), PowerUpType::Lightnings}},
        {140.0f, 0.0f});
}

// A round marker with a pointer on its right side (the whole marker turns
// toward the target) and a gold ring that fills over and over.
void BuildRadar(Scene& scene, RectTransform& root, GameObject& hole) {
    RectTransform& parent = UIFactory::CreateRect(root.GetTransform(), "Radar", {0.0f, 0.0f}, {0, 0}, {112, 112});
    // A square of 44 turned by 45 degrees becomes a diamond reaching about 31 from its centre.
    // Placed 52 to the right it ends at 83, so about 27 of it stick out past the disc's radius of
    // 56 as the pointer's tip.
    Image& pointer = UIFactory::CreatePanel(parent.GetTransform(), "Pointer", {0.5f, 0.5f}, {52, 0}, {44, 44},
                                            HudStyle::Accent, 6);
    pointer.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    Image& disc = UIFactory::CreateIcon(parent.GetTransform(), "Disc", IconKind::Circle, {0.5f, 0.5f}, {0, 0}, {112, 112},
                                        HudStyle::Accent);
    Image& progress = UIFactory::CreateIcon(parent.GetTransform(), "Progress", IconKind::Ring, {0.5f, 0.5f}, {0, 0},
                                            {112, 112}, HudStyle::Gold);
    progress.fillMethod = Image::FillMethod::Radial360;
    Image& face = UIFactory::CreateIcon(parent.GetTransform(), "Face", IconKind::Circle, {0.5f, 0.5f}, {0, 0}, {46, 46});
    // The marker can lie over the playing field, so none of its images may take touches.
    for (Image* image : {&pointer, &disc, &progress, &face}) image->raycastTarget = false;

    // The manager sits on an object of its own rather than on the marker, so it does not depend on
    // the marker being shown.
    GameObject& radarObject = scene.CreateGameObject("RadarManager");
    RadarManager& radar = radarObject.AddComponent<RadarManager>();
    // The disc and the ring appear twice: in `images` with the others, and under the role each has
    // alone. An image added to the marker has to go into `images` as well.
    radar.SetParts({.images = {&pointer, &disc, &progress, &face},
                    .radar = &disc,
                    .radarParent = &parent,
                    .progress = &progress});
    radar.SetPlayer(&hole);
    radarObject.AddComponent<RadarIndicatorTargetChooser>();
}

// A gold coin in a pill at the top left; coins fly to its icon.
void BuildCoins(Scene& scene, RectTransform& root, GameObject& camera, GameObject& hole) {
    // The last argument, 46, is half the height of 92, which makes the ends fully round.
    Image& pill = UIFactory::CreatePanel(root.GetTransform(), "Coins", {0.0f, 1.0f}, {150, -110}, {230, 92},
                                         {1, 1, 1, 0.92f}, 46);
    pill.raycastTarget = false;
    HudStyle::Lift(pill);
    Image& coin = UIFactory::CreateIcon(pill.GetTransform(), "CoinIcon", IconKind::Circle, {0.0f, 0.5f}, {44, 0}, {76, 76},
                                        Coin);
    UIFactory::CreateIcon(coin.GetTransform(), "Rim", IconKind::Ring, {0.5f, 0.5f}, {0, 0}, {76, 76},
                          {0.85f, 0.55f, 0.1f, 1.0f});
    UIFactory::CreateIcon(coin.GetTransform(), "Shine", IconKind::Circle, {0.5f, 0.5f}, {-10, 12}, {20, 20});
    Text& count = UIFactory::CreateText(pill.GetTransform(), "Count", "0", {0.0f, 0.5f}, {140, 0}, {140, 80}, 56,
                                        HudStyle::Ink);
    count.raycastTarget = false;
    ScoreUIController& counter = count.GetGameObject().AddComponent<ScoreUIController>();
    // The counter gets the icon's rect as well as the text, because the icon is where the flying
    // coins end.
    counter.Configure(ScoreType::Coin, coin.GetGameObject().GetComponent<RectTransform>(), &count);
    ScoreGroupUIController& group = pill.GetGameObject().AddComponent<ScoreGroupUIController>();
    // Has to follow the adding of the counter above, since the group gathers what is there at the
    // time of the call.
    group.CollectScoreUIs();

    camera.AddComponent<CameraProjector>().SetCamera(camera.GetComponent<Camera>());

    MaterialPtr gold = Material::Create("Coin", Coin);
    const Hole* holeComponent = hole.GetComponent<Hole>();
    // A hole object without a Hole component gives a null trigger, which is passed on as it is;
    // the rewarder is still created.
    UnderGroundTargetTrigger* trigger = holeComponent ? holeComponent->UnderGroundTrigger() : nullptr;
    GameObject& rewarder = scene.CreateGameObject("CoinRewarder");
    // The material is captured by value, so all coins share one and it outlives this function. The
    // scene is not captured: coins are created through the current engine, whenever the rewarder
    // asks for one.
    rewarder.AddComponent<CoinRewarder>().Configure(trigger, [gold](const glm::vec3& at) -> GameObject& {
        GameObject& go = Engine::Current().CreateGameObject("Coin");
        go.GetTransform().SetPosition(at);
        // Stood up toward the camera, which looks down at about 50 degrees.
        go.GetTransform().SetRotation(glm::angleAxis(glm::radians(-40.0f), glm::vec3(1, 0, 0)));
        // The cylinder's axis is y, so 0.08 is the coin's thickness. Lying flat it faces straight
        // up; the turn of -40 degrees, which is 50 - 90, tips that face back along the camera's
        // line of sight.
        go.GetTransform().SetLocalScale({0.55f, 0.08f, 0.55f});
        go.AddComponent<MeshRenderer>(BuiltinMesh::Cylinder, gold);
        go.AddComponent<CollectibleHUDCollector>().Configure(ScoreType::Coin, nullptr, {0.035f, 0.005f, 0.035f});
        return go;
    });
}

// Confetti from both lower corners and from above, and a cheer under the
// win card; all ride with the camera, which stands still while the popup shows.
void BuildWinShow(Scene& scene, GameObject& camera, const std::vector<std::string>& cheers) {
    // Being a child of the camera, everything below is placed in the camera's space: x to the
    // right, y up and z forward.
    GameObject& show = scene.CreateGameObject("WinShow", &camera.GetTransform());
    struct Source {
        glm::vec3 at;
        float turn;  // degrees about the view's axis: up and inward
    };
    std::vector<ParticleSystem*> sources;
    // A turn of 0 would shoot straight up. The left source at -28 leans to the right and the right
    // one at 28 to the left, so both cross the view; the one above is turned by 180 and shoots
    // down.
    for (const Source& s : {Source{{-3.0f, -5.0f, 10.0f}, -28.0f}, Source{{3.0f, -5.0f, 10.0f}, 28.0f},
                            Source{{0.0f, 6.0f, 10.0f}, 180.0f}}) {
        GameObject& go = scene.CreateGameObject("Confetti", &show.GetTransform());
        go.GetTransform().SetLocalPosition(s.at);
        go.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(s.turn), glm::vec3(0, 0, 1)));
        ParticleSystem& confetti = go.AddComponent<ParticleSystem>();
        confetti.settings = ParticlePresets::Confetti();
        confetti.settings.sizeMin = 0.16f;  // seen from close by, the ground's confetti looks like tiles
        confetti.settings.sizeMax = 0.28f;
        // The exact comparison works because the value is the same literal as in the table;
        // changing the turn there means changing it here. The upper source gets a low speed and a
        // wide cone, so its pieces rain down over the width.
        if (s.turn == 180.0f) {
            confetti.settings.speedMin = 2.0f;
            confetti.settings.speedMax = 6.0f;
            confetti.settings.coneAngle = 70.0f;
            confetti.settings.burstCount = 70;
        }
        sources.push_back(&confetti);
    }
    WinAnimPlayer& anim = show.AddComponent<WinAnimPlayer>();
    anim.SetSources(sources);

    GameObject& cheer = scene.CreateGameObject("WinText", &show.GetTransform());
    // At depth 6 the cheer is nearer to the camera than the confetti sources at 10.
    cheer.GetTransform().SetLocalPosition({0.0f, -1.62f, 6.0f});
    TextMesh& text = cheer.AddComponent<TextMesh>();
    text.fontSize = 0.4f;  // the longest cheer, popped, still fits a phone's width
    text.color = HudStyle::Gold;
    text.outline = 0.12f;
    text.outlineColor = HudStyle::Ink;
    // Keeps the text out of sight until the controller, which gets a pointer to it, has a cheer to
    // show.
    text.SetEnabled(false);
    WinTextController& controller = cheer.AddComponent<WinTextController>();
    controller.Configure(&text, 10, cheers);
    // Added last because it needs both the confetti player and the cheer's controller, and joins
    // them into one show.
    show.AddComponent<WinPresentationDirector>().Configure(&anim, &controller);
}

// The scene's random ground colour, then each level's own look over it.
void BuildLooks(Scene& scene, const PresentationWiring& wiring, const PresentationSettings& settings) {
    GroundRenderer* ground = scene.FindFirstObjectOfType<GroundRenderer>();
    // Without a ground there is no colour to pick, so no ViewManager is made; LevelLook is still
    // created, with a null material. When there is a ground both get the same shared material, so
    // what LevelLook sets replaces the random colour instead of adding to it.
    if (ground)
        scene.CreateGameObject("ViewManager")
            .AddComponent<ViewManager>()
            .Configure(ground->GetSharedMaterial(), settings.groundColours);
    scene.CreateGameObject("LevelLook").AddComponent<LevelLook>().Configure(
        ground ? ground->GetSharedMaterial() : nullptr, scene.FindFirstObjectOfType<DirectionalLight>(),
        wiring.camera ? wiring.camera->GetComponent<Camera>() : nullptr, wiring.levelContainer, settings.lights);
}

}  // namespace

// Call it once per scene, after the ground and the directional light exist: they are found by a
// search at this moment, not handed over in `wiring`. Objects in `wiring` have to be built by then
// too.
void BuildPresentation(Scene& scene, const PresentationWiring& wiring, const PresentationSettings& settings) {
    scene.CreateGameObject("DebugLogController").AddComponent<DebugLogController>();
    scene.CreateGameObject("FocusPause").AddComponent<FocusPauseController>().SetMuteHandler(MuteSoundWhilePaused);
    BuildLooks(scene, wiring, settings);
    // The feeder is added to the race group itself; a layout without a race passes null and gets
    // none.
    if (wiring.raceGroup) wiring.raceGroup->AddComponent<RivalsProgressFeeder>();
    // The parts below dereference all three, so one missing pointer leaves them all out. What was
    // built above stays and works without a HUD.
    if (!wiring.hudRoot || !wiring.camera || !wiring.hole) return;
    BuildPowerUpRow(*wiring.hudRoot);
    BuildRadar(scene, *wiring.hudRoot, *wiring.hole);
    BuildCoins(scene, *wiring.hudRoot, *wiring.camera, *wiring.hole);
    BuildWinShow(scene, *wiring.camera, settings.cheers);
}
