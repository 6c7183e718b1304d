#include "app/GameScene.h"

#include <glm/gtc/quaternion.hpp>

#include "app/AnalyticsObject.h"
#include "app/GameHud.h"
#include "app/PowerUpsScene.h"
#include "app/hud/HapticToggleHud.h"
#include "app/hud/LevelIntro.h"
#include "app/hud/PresentationHud.h"
#include "app/hud/RaceHud.h"
#include "app/hud/SoundToggleHud.h"
#include "app/hud/UpgradeHud.h"
#include "app/prefabs/GroundPrefab.h"
#include "app/prefabs/HolePrefab.h"
#include "framework/serialization/SerializationCenter.h"
#include "framework/serialization/SerializationEventsCaller.h"
#include "framework/services/VibrationManager.h"
#include "framework/ui/InGameLinearAbstractProgressBar.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/LevelDataProvider.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTimer.h"
#include "game/flow/UIController.h"
#include "app/hud/OutcomeStats.h"
#include "game/hole/CameraFollower.h"
#include "game/hole/HoleViewClearer.h"
#include "game/hole/Hole.h"
#include "game/hud/LevelProgressTextField.h"
#include "game/targets/HoleTargetsCountOptimizer.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/targets/RagdollDetail.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "game/upgrades/HoleUpgradeProgressBar.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

using namespace platform;

namespace {

// The scene's one camera, looking down at the hole from behind; the follower
// takes it to its goal from the first frame on.
GameObject& BuildCamera(Scene& scene, const CameraFollowerData& data) {
    GameObject& go = scene.CreateGameObject("Main Camera");
    go.SetTag("MainCamera");
    Camera& camera = go.AddComponent<Camera>();
    camera.fieldOfView = data.fieldOfView;
    go.GetTransform().SetPosition(data._offset + glm::vec3(0.0f, 0.0f, -2.0f));
    go.GetTransform().SetRotation(glm::angleAxis(glm::radians(data.pitch), glm::vec3(1, 0, 0)));
    return go;
}

void BuildLight(Scene& scene) {
    GameObject& sun = scene.CreateGameObject("Sun");
    sun.GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f)), glm::vec3(0, 1, 0)));
    sun.AddComponent<DirectionalLight>();
}

}  // namespace

void BuildGameScene(Scene& scene, const GameData& data, const GameSetup& setup) {
    scene.CreateGameObject("SerializationCenter").AddComponent<KeldoGames::Serialization::SerializationCenter>();

    // The table loads its stored levels at creation (its settings ask for it),
    // so the data must be in place before the build ends and Awake runs.
    GameObject& upgrades = scene.CreateGameObject("HoleUpgrades");
    upgrades.AddComponent<HoleUpgrades>().SetData(data.upgrades);
    upgrades.AddComponent<KeldoGames::Serialization::SerializationEventsCaller>();

    scene.CreateGameObject("VibrationManager").AddComponent<KeldoGames::VibrationManager>();
    BuildLight(scene);
    GameObject& cameraObject = BuildCamera(scene, data.camera);

    // The canvas first: the hole steers from its joystick.
    Canvas& canvas = UIFactory::CreateCanvas(scene, "HUD");
    FloatingJoystick& joystick = UIFactory::CreateJoystick(canvas.GetTransform());
    RectTransform& root = UIFactory::CreateRect(canvas.GetTransform(), "Hud", {0.5f, 0.5f}, {0, 0}, {0, 0});
    root.SetStretched();

    // The play field: the ground, the level's scenery container, the grid, the hole.
    Instantiate(GroundPrefab::Make());
    GameObject& levelContainer = scene.CreateGameObject("Level");
    GameObject& grid = scene.CreateGameObject("HoleTargetsGrid");
    grid.AddComponent<HoleTargetsGrid>();
    grid.AddComponent<HoleTargetsCountOptimizer>().SetIterationsInterval(0.25f);
    scene.CreateGameObject("RagdollDetail").AddComponent<RagdollDetailDirector>();

    HolePrefab::Settings holeSettings;
    holeSettings.joystick = &joystick;
    GameObject& hole = Instantiate(HolePrefab::Make(holeSettings));
    GameObject& collect = scene.CreateGameObject("CollectEffect", &hole.GetTransform());
    collect.GetTransform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    ParticleSystem& collectParticle = collect.AddComponent<ParticleSystem>();
    collectParticle.settings = ParticlePresets::Collect();

    cameraObject.AddComponent<CameraFollower>().Configure(
        &hole.GetTransform(), data.camera.Settings(data.upgrades.Values(HoleUpgradeType::Size)));
    // After the follower, so it judges the view the frame draws.
    cameraObject.AddComponent<HoleViewClearer>().Configure(&levelContainer.GetTransform(), 1.0f);

    // Power-ups: magnet timing, balls, rockets, lightnings.
    BuildPowerUps(scene, data, hole);

    // The HUD, back to front: race and level at the top, the countdown and
    // points under them, the upgrade bar, the haptics switch; then the
    // tutorial, the upgrade panel, the popups and the loading cover on top.
    RaceHud race = BuildRaceHud(root);
    LevelText& levelText = BuildLevelText(root);
    BuildLevelIntro(root);  // the level's name and goal as it loads, under every panel
    GameScreens screens = BuildGameScreens(root.GetTransform());
    UpgradeBarHud upgradeBar = BuildUpgradeBar(root);
    HapticToggleHud haptics = BuildHapticToggle(root);
    BuildGameSound(scene, root);  // the effects, their triggers and the switch beside the haptics one
    UpgradePanelHud upgradePanel = BuildUpgradePanel(root, data.offers);
    // The panel is drawn over the tutorial but under the popups and the cover.
    upgradePanel.root->GetTransform().SetSiblingIndex(screens.levelUp->GetTransform().GetSiblingIndex());
    screens.points->GetGameObject().AddComponent<LevelProgressTextField>().SetTextField(screens.points);
    scene.CreateGameObject("OutcomeStats").AddComponent<OutcomeStats>().Configure(
        {screens.winPoints, screens.winCoins, screens.winPlace, screens.failPoints}, race.bars);

    GameObject& timerObject = scene.CreateGameObject("LevelTimer");
    timerObject.AddComponent<LevelTimer>().Configure(screens.timer, screens.timerPulse, LevelTimer::Settings{});

    HoleUpgradeProgressBar::Settings barSettings;
    barSettings.hole = &hole;
    barSettings.progressBar = upgradeBar.widget;
    barSettings.textFlyerTemplate = upgradeBar.textFlyerTemplate;
    barSettings.collectedParticle = &collectParticle;
    barSettings.needs = data.upgradeBar;
    barSettings.title = upgradeBar.title;
    scene.CreateGameObject("HoleUpgradeProgressBar").AddComponent<HoleUpgradeProgressBar>().Configure(barSettings);

    UIController::Panels panels;
    panels.levelProgressController = race.player;
    panels.levelText = &levelText;
    panels.hudPanel = &root.GetGameObject();
    panels.levelUpPanel = screens.levelUp;
    panels.gameOverPanel = screens.gameOver;
    panels.tutorialPanel = screens.tutorial;
    panels.upgradePanel = upgradePanel.panel;
    panels.loadingPanel = screens.loading;
    panels.hapticBtn = haptics.toggle;
    panels.hapticOn = haptics.on;
    panels.hapticOff = haptics.off;
    UIController& ui = scene.CreateGameObject("UIController").AddComponent<UIController>();
    ui.SetPanels(panels);
    screens.nextLevel->onClick.Subscribe([] { UIController::Instance()->OnNextLevelBtnClick(); });
    screens.replay->onClick.Subscribe([] { UIController::Instance()->OnReplayBtnClick(); });

    // The level manager and its companions share one object.
    GameObject& levels = scene.CreateGameObject("LevelManager");
    levels.AddComponent<LevelLoader>().SetLevelContainer(&levelContainer.GetTransform());
    levels.AddComponent<LevelDataProvider>().SetLevels(data.levels);
    levels.AddComponent<LevelCompleteDetector>();
    LevelManager& levelManager = levels.AddComponent<LevelManager>();
    if (setup.startLevelIndex) levelManager.SetStartLevelOverride(*setup.startLevelIndex);

    // The rivals' pace, power-up icons, radar, coins, win show, ground colour, pause.
    BuildPresentation(scene, {&root, &cameraObject, &hole, race.group, &levelContainer.GetTransform()},
                      data.presentation);

    // Analytics before the game controller: its launch tutorial is reported.
    BuildAnalytics(scene);

    // Last, so every other manager is awake when it loads the first level.
    scene.CreateGameObject("GameManager").AddComponent<GameManager>();
}
