/*
 * Assembles a playground in code: one character body, one camera and a HUD whose buttons switch
 * between controls, camera rigs and effects. Three pointer sources each feed their own control and
 * movement, all kept on the scene at once, and KitPlayground picks among them by enabling a single
 * source and a single rig. Build creates the objects first and wires them by reference afterwards,
 * so a part has to exist before the line that hands it on. KitPlayground's arrays, its enums and
 * the label tables in Build share one order and have to change together.
 */
#include "app/KitScene.h"

#include <array>
#include <string>
#include <vector>

#include "app/prefabs/Figure.h"
#include "kit/camera/LookAtCameraFollower.h"
#include "kit/camera/OrbitCamera.h"
#include "kit/camera/ThirdPersonCameraFollower.h"
#include "kit/feedback/EmojiconTooltip.h"
#include "kit/feedback/FloatingAnimation.h"
#include "kit/feedback/HumanoidAnimationController.h"
#include "kit/feedback/MessageTooltip.h"
#include "kit/feedback/ScreenWrongActionFeedback.h"
#include "kit/feedback/SpriteWaveEffect.h"
#include "kit/feedback/VideoHandController.h"
#include "kit/input/JoystickControl.h"
#include "kit/input/MouseInputController.h"
#include "kit/input/SlideControl.h"
#include "kit/input/ThirdPersonControl.h"
#include "kit/movement/JoystickMovement.h"
#include "kit/movement/SlideMovement.h"
#include "kit/movement/ThirdPersonMovement.h"
#include "platform/animation/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

using namespace platform;
using namespace KeldoGames::Kit;

namespace {

// Dark text colour shared by the button labels, the title and the guide's message, which all
// switch their outline off.
const Color Ink{0.24f, 0.16f, 0.38f, 1.0f};

// Keeps the character standing: the movement turns it about the vertical
// only, so any tilt from a bump is taken out again.
class KeepUpright : public Component {
public:
    // May be empty; then only the rotation is straightened and no spin is cleared.
    Ref<Rigidbody> body;
    // Runs in the physics step and again late in the frame, so a tilt picked up between the two is
    // gone before the frame ends.
    void FixedUpdate() override { Straighten(); }
    void LateUpdate() override { Straighten(); }

private:
    // Rebuilds the rotation from its yaw alone, which drops pitch and roll but keeps the direction
    // the movement has turned to.
    void Straighten() {
        Transform& t = GetTransform();
        const float yaw = Mathf::EulerAngles(t.GetRotation()).y;
        const glm::quat upright = Mathf::Euler(0.0f, yaw, 0.0f);
        // The small tolerance leaves a body that is already upright alone, instead of writing its
        // rotation back on each call because of rounding.
        if (Mathf::Angle(t.GetRotation(), upright) > 0.01f) t.SetRotation(upright);
        if (Rigidbody* b = body.Get()) {
            const glm::vec3 w = b->GetAngularVelocity();
            // Tilting spin is removed as well, or the body would start to lean again in the next
            // step. The spin about y stays, since that is the turning itself.
            if (w.x != 0.0f || w.z != 0.0f) b->SetAngularVelocity({0.0f, w.y, 0.0f});
        }
    }
};

// The border flash fades one edge; the other three follow its opacity.
class BorderEdges : public Component {
public:
    // The edge whose opacity is animated from outside; the edges in the list below only copy it.
    Ref<Image> source;
    std::vector<Ref<Image>> edges;
    // Copying late lets a change made to the source during Update show on the other edges in the
    // same frame. Only the alpha is taken over; each edge keeps its own red, green and blue.
    void LateUpdate() override {
        if (!source) return;
        for (Ref<Image>& e : edges) {
            if (e) e->color.a = source->color.a;
        }
    }
};

// The playground's switches: which control moves the character, which rig
// films it, and the effect buttons.
class KitPlayground : public Component {
public:
    // The values index sources, modeButtons and the names in UpdateStatus, and Build's button loop
    // passes them as plain numbers. ModeCount has to stay last, as it sizes the arrays.
    enum Mode { JoystickMode, SlideMode, DriveMode, ModeCount };
    // Same scheme as Mode: the order has to match rigs, rigButtons, the status names and the
    // labels in Build.
    enum Rig { FollowRig, OrbitRig, BehindRig, RigCount };

    std::array<Ref<MouseInputController>, ModeCount> sources;
    // Held as plain components, because the three rigs are of different types and only need to be
    // switched on and off here.
    std::array<Ref<Component>, RigCount> rigs;
    std::array<Ref<Button>, ModeCount> modeButtons;
    std::array<Ref<Button>, RigCount> rigButtons;
    Ref<Text> status;
    Ref<GameObject> floater, hand;
    Ref<EmojiconTooltip> emoji;
    Ref<MessageTooltip> message;
    Ref<HumanoidAnimationController> animation;
    // Local position the floater returns to when floating is switched off; Build reads it before
    // anything has moved the object.
    glm::vec3 floaterRest{0.0f};
    // Which reaction the next press shows; it flips on each press, starting with Happy.
    bool happyNext = true;

    // Build leaves the sources and rigs as they were added, so this is what first reduces them to
    // one of each. The references have to be filled in by then, as empty ones are skipped
    // silently.
    void Start() override {
        SetMode(JoystickMode);
        SetRig(FollowRig);
        static const std::vector<std::string> welcome{"Welcome to the kit!", "Tap a button below."};
        if (message) message->ShowMessageSequence(welcome);
    }

    // Expects a value below ModeCount, since UpdateStatus uses it as an index without a check.
    // Choosing the current mode again changes nothing and releases nothing.
    void SetMode(int mode) {
        _mode = mode;
        for (int i = 0; i < ModeCount; ++i) {
            if (MouseInputController* s = sources[i].Get()) {
                // The release has to come before the flag is cleared, while the old source still
                // counts as enabled. Going from joystick to slide, index 0 is released and
                // disabled, 1 is enabled and 2 stays off.
                if (i != mode && s->IsInputEnabled) s->ForcedRelease();  // stop a drag of the old control
                s->IsInputEnabled = i == mode;
            }
            Highlight(modeButtons[i], i == mode);
        }
        UpdateStatus();
    }

    // The rigs share one camera object, so two enabled together would both try to place it. The
    // loop switches the others off and the chosen one on in a single pass.
    void SetRig(int rig) {
        _rig = rig;
        for (int i = 0; i < RigCount; ++i) {
            if (Component* c = rigs[i].Get()) c->SetEnabled(i == rig);
            Highlight(rigButtons[i], i == rig);
        }
        UpdateStatus();
    }

    // The turn passes to the other reaction even when the tooltip is gone.
    void ShowEmoji() {
        if (EmojiconTooltip* e = emoji.Get()) e->Show(happyNext ? EmojiconReactionType::Happy : EmojiconReactionType::Sad);
        happyNext = !happyNext;
    }

    void ShowMessage() {
        static const std::vector<std::string> lines{"Drag to move me.", "The rigs film me."};
        if (MessageTooltip* m = message.Get()) m->ShowMessageSequence(lines);
    }

    // The presence of the FloatingAnimation component is the on/off state, so there is no separate
    // flag to keep in step.
    void ToggleFloat() {
        GameObject* f = floater.Get();
        if (!f) return;
        if (FloatingAnimation* a = f->GetComponent<FloatingAnimation>()) {
            // The tween is stopped before the position is restored; one still running would move
            // the object away from its rest position again.
            Tweens::Kill(&f->GetTransform());
            Destroy(*a);
            f->GetTransform().SetLocalPosition(floaterRest);
        } else {
            FloatingAnimation& added = f->AddComponent<FloatingAnimation>();
            added._direction = {0.0f, 1.0f, 0.0f};
            added._moveAmount = 0.6f;
            added._easeType = Ease::InOutSine;
        }
    }

    // Flips the object's own active flag, whatever the state of its parents. Build leaves the hand
    // off, so the first press shows it.
    void ToggleHand() {
        if (GameObject* h = hand.Get()) h->SetActive(!h->IsActiveSelf());
    }

private:
    // Sets the resting and pressed tints and also the face itself, so the change shows at once and
    // not only at the button's next change of state. Pressed is 15% towards black: the chosen
    // button's 1.0, 0.8, 0.3 becomes 0.85, 0.68, 0.255.
    static void Highlight(Ref<Button>& button, bool on) {
        if (Button* b = button.Get()) {
            // The button tints its face with its normal colour.
            const Color c = on ? Color{1.0f, 0.8f, 0.3f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 0.92f};
            b->normalColor = c;
            b->pressedColor = Color::Lerp(c, Color::Black(), 0.15f);
            if (Graphic* face = b->targetGraphic.Get()) face->color = c;
        }
    }
    // Combines both choices into one line, such as "Slide  |  Orbit camera". Start calls SetMode
    // before SetRig, so this first runs with _rig still at its initial 0, which is a valid index.
    void UpdateStatus() {
        static const char* modes[] = {"Floating joystick", "Slide", "Third person"};
        static const char* rigNames[] = {"Look-at follower", "Orbit camera", "Third-person camera"};
        if (Text* t = status.Get()) t->SetText(std::string(modes[_mode]) + "  |  " + rigNames[_rig]);
    }
    int _mode = 0;
    int _rig = 0;
};

MaterialPtr Mat(const char* name, Color c) { return Material::Create(name, c); }

// The position is the centre of the mesh, so y has to be half the height for a prop to stand on
// the ground: the 0.7 crate sits at 0.35. The collider is a box whatever the mesh, and is added
// only for solid props.
GameObject& Prop(Scene& scene, BuiltinMesh mesh, glm::vec3 position, glm::vec3 scale, const MaterialPtr& material,
                 bool solid) {
    GameObject& go = scene.CreateGameObject("Prop");
    go.GetTransform().SetPosition(position);
    go.GetTransform().SetLocalScale(scale);
    go.AddComponent<MeshRenderer>(mesh, material);
    go.AddComponent<BlobShadow>(0.75f);
    if (solid) go.AddComponent<BoxCollider>();
    return go;
}

void Tree(Scene& scene, glm::vec3 at, const MaterialPtr& trunk, const MaterialPtr& leaves) {
    GameObject& t = Prop(scene, BuiltinMesh::Cylinder, at + glm::vec3(0, 0.6f, 0), {0.35f, 0.6f, 0.35f}, trunk, true);
    // The size is in the trunk's local units and is scaled with it: 2.0 times 0.6 gives 1.2 in
    // height, which centred at 0.6 reaches from the ground to 1.2. The leaves have no collider, so
    // only the trunk blocks the way.
    t.GetComponent<BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
    Prop(scene, BuiltinMesh::Sphere, at + glm::vec3(0, 1.9f, 0), {1.6f, 1.6f, 1.6f}, leaves, false);
}

// The placement is relative to the parent, so the sprite moves and scales with it. Where sprites
// overlap, the higher order is drawn on top: bubbles use 10 and their content 11.
SpriteRenderer& WorldSprite(Scene& scene, Transform& parent, const char* name, IconKind icon, glm::vec3 localPosition,
                       glm::vec3 localScale, int order) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    go.GetTransform().SetLocalPosition(localPosition);
    go.GetTransform().SetLocalScale(localScale);
    SpriteRenderer& s = go.AddComponent<SpriteRenderer>();
    s.sprite = Icons::Get(icon);
    s.faceCamera = true;
    s.sortingOrder = order;
    return s;
}

// A figure to look at: its own colliders off, since the body it rides on
// does the physics.
GameObject& FigureLook(Scene& scene, Transform& parent, const MaterialPtr& body) {
    // The lambda captures by reference, which holds because the prefab is made and instantiated in
    // this one statement, while body is still alive.
    GameObject& figure = Instantiate(Figure::MakePrefab([&](GameObject&, const FigureParts& parts) {
        Figure::SetBlockMaterial(parts, body);
        if (parts.rootCollider) parts.rootCollider->SetEnabled(false);
    }));
    // Passing false keeps the local pose, so the figure lands at the parent's origin instead of
    // staying where it was in the world.
    figure.GetTransform().SetParent(&parent, false);
    (void)scene;
    return figure;
}

// The position is measured from the bottom centre of the root. The label serves twice, as the
// object's name and as the text on its face.
Button& MakeButton(Transform& root, const char* label, glm::vec2 position, std::function<void()> onClick) {
    Button& b = UIFactory::CreateButton(root, label, label, {0.5f, 0.0f}, position, {300, 104}, {1, 1, 1, 0.92f});
    if (Text* t = b.GetGameObject().GetComponentInChildren<Text>()) {
        t->color = Ink;
        t->fontSize = 40.0f;
        t->outline = 0.0f;
    }
    b.onClick.Subscribe(std::move(onClick));
    return b;
}

}  // namespace

void KitScene::Build(Scene& scene) {
    // Both joystick and third-person movement are given a ground mask for this layer, so the floor
    // has to carry it to count as ground.
    const int ground = LayerMask::NameToLayer("Ground");

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 55.0f;
    // Only a starting pose; the rig that SetRig enables moves the camera from then on.
    cameraObject.GetTransform().SetPosition({0.0f, 9.0f, -9.0f});
    cameraObject.GetTransform().LookAt({0.0f, 1.0f, 0.0f});

    GameObject& floor = scene.CreateGameObject("Ground");
    floor.SetLayer(ground);
    floor.GetTransform().SetLocalScale({40.0f, 1.0f, 60.0f});
    floor.AddComponent<GroundRenderer>(Mat("Ground", {0.62f, 0.86f, 0.48f}));
    // The collider is an object of its own, so it can be thick without shifting the visible floor.
    // It is 1 high and centred at -0.5, which puts its top at y 0, level with the drawn ground.
    GameObject& floorBody = scene.CreateGameObject("GroundBody");
    floorBody.SetLayer(ground);
    floorBody.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floorBody.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 60.0f});

    // Props: trees and crates round a small square, a pedestal with a gem.
    const MaterialPtr trunk = Mat("Trunk", {0.62f, 0.42f, 0.3f});
    const MaterialPtr leaves = Mat("Leaves", {0.3f, 0.72f, 0.38f});
    const MaterialPtr crate = Mat("Crate", {1.0f, 0.62f, 0.3f});
    const MaterialPtr stone = Mat("Stone", {0.86f, 0.84f, 0.92f});
    // Each pass plants one side, so the six trees mirror each other about the path at x 0.
    for (float side : {-1.0f, 1.0f}) {
        Tree(scene, {side * 6.5f, 0, 1.0f}, trunk, leaves);
        Tree(scene, {side * 7.5f, 0, 8.0f}, trunk, leaves);
        Tree(scene, {side * 5.0f, 0, 13.0f}, trunk, leaves);
    }
    // Kept by reference, because the ring wave further down takes this crate's renderer as its
    // target.
    GameObject& waveCrate = Prop(scene, BuiltinMesh::Box, {3.2f, 0.5f, 2.5f}, {1.0f, 1.0f, 1.0f}, crate, true);
    Prop(scene, BuiltinMesh::Box, {4.1f, 0.35f, 3.4f}, {0.7f, 0.7f, 0.7f}, crate, true);
    Prop(scene, BuiltinMesh::Cylinder, {-3.2f, 0.4f, 3.0f}, {0.9f, 0.4f, 0.9f}, stone, true);
    // Has no collider, so it does not push the character when ToggleFloat sets it moving.
    GameObject& gem = Prop(scene, BuiltinMesh::Sphere, {-3.2f, 1.4f, 3.0f}, {0.6f, 0.6f, 0.6f},
                           Mat("Gem", {0.68f, 0.45f, 0.95f}), false);

    // The character: a body that the kit's movement drives, the figure riding it.
    GameObject& player = scene.CreateGameObject("Player");
    // The capsule is 2 high and centred on this object, so at y 1 its lower end just touches the
    // ground.
    player.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    Rigidbody& body = player.AddComponent<Rigidbody>();
    // Without friction the character slides along crates and trunks instead of catching on them,
    // and the ground does not brake the speed its movement sets.
    body.SetFriction(0.0f);
    body.SetAngularDrag(1.0f);
    CapsuleCollider& capsule = player.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.35f);
    capsule.SetHeight(2.0f);
    player.AddComponent<KeepUpright>().body = &body;
    GameObject& look = FigureLook(scene, player.GetTransform(), Mat("Player", {0.3f, 0.62f, 1.0f}));
    // The figure's origin is at its feet, as the guide placed at y 0 shows, so it is lowered by
    // half the capsule's height to stand on the ground.
    look.GetTransform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    HumanoidAnimationController& animation = look.AddComponent<HumanoidAnimationController>();
    animation.SetBody(&body);

    // A guide standing by the path, with the message bubble over her head.
    GameObject& guideSpot = scene.CreateGameObject("Guide");
    guideSpot.GetTransform().SetPosition({-1.1f, 0.0f, 5.5f});
    // A yaw of 180 would face straight back along -z, the side the camera starts on; 200 turns her
    // 20 degrees past that.
    guideSpot.GetTransform().SetRotation(Mathf::Euler(0.0f, 200.0f, 0.0f));
    FigureLook(scene, guideSpot.GetTransform(), Mat("Guide", {1.0f, 0.4f, 0.42f}));
    GameObject& messageRoot = scene.CreateGameObject("MessageTooltip", &guideSpot.GetTransform());
    messageRoot.GetTransform().SetLocalPosition({0.0f, 2.6f, 0.0f});
    SpriteRenderer& messageBg = WorldSprite(scene, messageRoot.GetTransform(), "Bubble", IconKind::RoundedSquare,
                                       {0, 0, 0}, {4.6f, 0.8f, 1.0f}, 10);
    (void)messageBg;
    GameObject& messageTextObject = scene.CreateGameObject("Text", &messageRoot.GetTransform());
    TextMesh& messageText = messageTextObject.AddComponent<TextMesh>();
    messageText.fontSize = 0.36f;
    messageText.color = Ink;
    messageText.outline = 0.0f;
    // The text and its bubble share one position, so only the order, 11 against 10, keeps the
    // words in front.
    messageText.sortingOrder = 11;
    MessageTooltip& message = messageRoot.AddComponent<MessageTooltip>();
    message._scaleFactor = 1.0f;
    message.SetMessageText(&messageText);

    // The reaction bubble over the character's head.
    GameObject& emojiRoot = scene.CreateGameObject("EmojiconTooltip", &player.GetTransform());
    emojiRoot.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    // The bubble starts at scale zero, so it cannot be seen until something scales it up. The icon
    // is its sibling and not its child, and therefore does not inherit that zero.
    SpriteRenderer& emojiBg = WorldSprite(scene, emojiRoot.GetTransform(), "Bubble", IconKind::Circle, {0, 0, 0},
                                     glm::vec3(0.0f), 10);
    SpriteRenderer& emojiIcon = WorldSprite(scene, emojiRoot.GetTransform(), "Icon", IconKind::Star, {0, 0, -0.01f},
                                       {0.7f, 0.7f, 1.0f}, 11);
    EmojiconTooltip& emoji = emojiRoot.AddComponent<EmojiconTooltip>();
    emoji.SetViews(&emojiBg, &emojiIcon);
    emoji._scaleFactor = 1.0f;
    // ShowEmoji asks for just these two reactions, so both need an entry here.
    emoji._emojiGroupContainer = {{EmojiconReactionType::Happy, {Icons::Get(IconKind::Star), Icons::Get(IconKind::FirstPlace)}},
                                  {EmojiconReactionType::Sad, {Icons::Get(IconKind::Lightning)}}};

    // The ring wave round the crate.
    GameObject& waveRoot = scene.CreateGameObject("SpriteWaveEffect");
    GameObject& ring = scene.CreateGameObject("Ring", &waveRoot.GetTransform());
    // Counted from the crate's centre at y 0.5, this lies at 0.03, just above the ground, so the
    // ring and the floor do not fight for the same depth.
    ring.GetTransform().SetLocalPosition({0.0f, -0.47f, 0.0f});
    // Sprites stand upright by default; the quarter turn about x lays the ring flat on the ground.
    ring.GetTransform().SetLocalRotation(Mathf::Euler(90.0f, 0.0f, 0.0f));
    SpriteRenderer& ringRenderer = ring.AddComponent<SpriteRenderer>();
    ringRenderer.mode = SpriteRenderer::Mode::Ring;
    ringRenderer.ringInner = 0.82f;
    ringRenderer.ringTrackAlpha = 1.0f;
    ringRenderer.GetMaterial().SetFloat("_Arc2", 0.0f);
    GameObject& mask = scene.CreateGameObject("Mask", &waveRoot.GetTransform());
    SpriteWaveEffect& wave = waveRoot.AddComponent<SpriteWaveEffect>();
    wave.SetViews(&ringRenderer, &ring, &mask);
    wave.SetTarget(waveCrate.GetComponent<MeshRenderer>());
    wave._fromColor = {1.0f, 0.95f, 0.3f, 1.0f};
    // The end colour has alpha 0, so the wave fades out as it goes from yellow to orange.
    wave._toColor = {1.0f, 0.5f, 0.2f, 0.0f};
    wave._scaleFactor = 1.6f;

    // Pointer sources, one per control, only the chosen one enabled.
    MouseInputController& joystickSource = scene.CreateGameObject("JoystickPointer").AddComponent<MouseInputController>();
    MouseInputController& slideSource = scene.CreateGameObject("SlidePointer").AddComponent<MouseInputController>();
    MouseInputController& driveSource = scene.CreateGameObject("DrivePointer").AddComponent<MouseInputController>();

    JoystickControl& joystick = scene.CreateGameObject("JoystickControl").AddComponent<JoystickControl>();
    joystick.SetInputController(&joystickSource);
    // SetMode switches the pointer sources and not the movements, so all three movements stay on
    // the same body.
    JoystickMovement& joystickMovement = player.AddComponent<JoystickMovement>();
    joystickMovement.SetJoystickControl(&joystick);
    joystickMovement._speed = 5.0f;
    joystickMovement._groundedLayer = LayerMask::GetMask({"Ground"});

    SlideControl& slide = scene.CreateGameObject("SlideControl").AddComponent<SlideControl>();
    slide.SetInputController(&slideSource);
    slide._sensitivity = 1.5f;
    player.AddComponent<SlideMovement>().SetSlideControl(&slide);

    // Unlike the other two controls, which have objects of their own, this one sits on the player
    // beside its movement.
    ThirdPersonControl& drive = player.AddComponent<ThirdPersonControl>();
    drive.SetInputController(&driveSource);
    ThirdPersonMovement& driveMovement = player.AddComponent<ThirdPersonMovement>();
    driveMovement.SetThirdPersonControl(&drive);
    driveMovement._speed = 4.0f;
    driveMovement._groundedLayer = LayerMask::GetMask({"Ground"});

    // The rigs on the camera, one enabled at a time.
    LookAtCameraFollower& follow = cameraObject.AddComponent<LookAtCameraFollower>();
    follow.SetTarget(&player);
    // Added to the player's start at (0, 1, 0) this gives (0, 9, -8), close to the camera's
    // opening position, so the first frames bring no large jump.
    follow._offset = {0.0f, 8.0f, -8.0f};
    follow._shouldFollow = true;
    follow._shouldLookAt = true;
    follow._lookAtOffset = {0.0f, 0.5f, 0.0f};
    OrbitCamera& orbit = cameraObject.AddComponent<OrbitCamera>();
    orbit.SetFocus(&player);
    orbit.distance = 11.0f;
    // With a pitch of 35 degrees and a distance of 11, the camera is about 6.3 above the focus and
    // 9 behind it.
    orbit.orbitAngles = {35.0f, 0.0f};
    orbit.alignDelay = 2.0f;
    ThirdPersonCameraFollower& behind = cameraObject.AddComponent<ThirdPersonCameraFollower>();
    behind.UpdateTarget(&player);
    behind._offset = {0.0f, 3.5f, -6.5f};
    behind._shift = {0.0f, 1.0f, 0.0f};
    behind._minMaxY = {2.0f, 6.0f};

    // The hand pointer for recordings, off until asked for.
    GameObject& hand = scene.CreateGameObject("VideoHand");
    GameObject& handView = scene.CreateGameObject("View", &hand.GetTransform());
    // The picture is shifted right and down, so the point the view stands for lies up and to the
    // left of the image's centre.
    WorldSprite(scene, handView.GetTransform(), "Hand", IconKind::TutorialHand, {0.25f, -0.3f, 0.0f}, {0.7f, 0.7f, 1.0f}, 30);
    GameObject& handCircle = scene.CreateGameObject("Circle", &hand.GetTransform());
    // At scale zero the circle hides the dot inside it, however large the dot's own scale is. The
    // dot's order of 29 keeps it behind the hand at 30.
    handCircle.GetTransform().SetLocalScale(glm::vec3(0.0f));
    WorldSprite(scene, handCircle.GetTransform(), "Dot", IconKind::Ring, {0, 0, 0}, glm::vec3(6.0f), 29).color =
        {1.0f, 1.0f, 1.0f, 0.8f};
    VideoHandController& handController = hand.AddComponent<VideoHandController>();
    handController.SetInputController(&joystickSource);
    handController.SetViews(&handView, &handCircle);
    // Switched off last, once the children and the controller are in place.
    hand.SetActive(false);

    // The HUD: the joystick under everything, the border, the title and the buttons.
    Canvas& canvas = UIFactory::CreateCanvas(scene, "KitHUD");
    Transform& root = canvas.GetTransform();
    // Created first because siblings in a canvas are drawn in order, the later ones over the
    // earlier.
    UIFactory::CreateJoystick(root);
    const Color red{1.0f, 0.25f, 0.3f, 1.0f};
    std::vector<Ref<Image>> edges;
    Image* firstEdge = nullptr;
    struct Edge {
        glm::vec2 min, max;
    };
    // The strips are shares of the screen: top and bottom take 3% of the height, and the sides
    // take 5% of the width between them. On a 1080 by 1920 screen that is about 58 and 54 pixels.
    // They meet without overlapping, as an overlap would show darker corners while they are
    // translucent.
    for (const Edge e : {Edge{{0, 0.97f}, {1, 1}}, Edge{{0, 0}, {1, 0.03f}}, Edge{{0, 0.03f}, {0.05f, 0.97f}},
                         Edge{{0.95f, 0.03f}, {1, 0.97f}}}) {
        Image& img = UIFactory::CreatePanel(root, "Border", {0.5f, 0.5f}, {0, 0}, {10, 10}, red);
        RectTransform* rt = img.GetComponent<RectTransform>();
        // Has to come before the anchors are set, as stretching would otherwise overwrite them
        // with the full screen.
        rt->SetStretched();  // no margins; then only the edge's share of the screen
        rt->anchorMin = e.min;
        rt->anchorMax = e.max;
        img.color.a = 0.0f;
        // The first edge goes to the feedback, which takes a single border image; the other three
        // go to BorderEdges, which makes them follow it.
        if (!firstEdge) {
            firstEdge = &img;
        } else {
            edges.emplace_back(img);
        }
    }
    ScreenWrongActionFeedback& border = scene.CreateGameObject("ScreenWrongActionFeedback")
                                            .AddComponent<ScreenWrongActionFeedback>();
    border.SetBorder(firstEdge);
    border._borderMaxAlpha = 0.85f;
    BorderEdges& mirror = border.GetGameObject().AddComponent<BorderEdges>();
    mirror.source = firstEdge;
    mirror.edges = edges;

    Image& titlePill = UIFactory::CreatePanel(root, "TitlePill", {0.5f, 1.0f}, {0, -110}, {620, 100}, {1, 1, 1, 0.95f}, 50);
    Text& title = UIFactory::CreateText(titlePill.GetTransform(), "Title", "Kit playground", {0.5f, 0.5f}, {0, 0},
                                        {620, 100}, 56, Ink);
    title.outline = 0.0f;
    Text& status = UIFactory::CreateText(root, "Status", "", {0.5f, 1.0f}, {0, -210}, {1000, 70}, 40);
    status.outline = 3.0f;

    KitPlayground& playground = scene.CreateGameObject("KitPlayground").AddComponent<KitPlayground>();
    // The order here and in rigs has to be that of the enums, since SetMode and SetRig select by
    // index.
    playground.sources = {&joystickSource, &slideSource, &driveSource};
    playground.rigs = {&follow, &orbit, &behind};
    playground.status = &status;
    playground.floater = &gem;
    // The gem has no parent, so its local position is also its world position, (-3.2, 1.4, 3).
    playground.floaterRest = gem.GetTransform().GetLocalPosition();
    playground.hand = &hand;
    playground.emoji = &emoji;
    playground.message = &message;
    playground.animation = &animation;
    // The button callbacks hold their own copy of this reference and test it, so a press after the
    // playground is destroyed does nothing.
    Ref<KitPlayground> p(playground);

    // Buttons are 300 wide and 104 high, so columns 340 apart leave gaps of 40 and the rows, 120
    // apart, gaps of 16. The block spans 490 to each side of the centre.
    const float columns[] = {-340.0f, 0.0f, 340.0f};
    const char* modeLabels[] = {"Joystick", "Slide", "Drive"};
    const char* rigLabels[] = {"Follow", "Orbit", "Behind"};
    // One index serves both rows, which works because there are as many modes as rigs. Adding to
    // either enum means giving it a loop and a label of its own.
    for (int i = 0; i < 3; ++i) {
        playground.modeButtons[i] = &MakeButton(root, modeLabels[i], {columns[i], 470}, [p, i] {
            if (p) p->SetMode(i);
        });
        playground.rigButtons[i] = &MakeButton(root, rigLabels[i], {columns[i], 350}, [p, i] {
            if (p) p->SetRig(i);
        });
    }
    MakeButton(root, "Emoji", {columns[0], 230}, [p] {
        if (p) p->ShowEmoji();
    });
    MakeButton(root, "Message", {columns[1], 230}, [p] {
        if (p) p->ShowMessage();
    });
    // Flash and Wave look up their effect when pressed and not while building, so they capture
    // nothing and do nothing if the instance is gone.
    MakeButton(root, "Flash", {columns[2], 230}, [] {
        if (ScreenWrongActionFeedback* f = ScreenWrongActionFeedback::Instance()) f->ShowAndHide();
    });
    MakeButton(root, "Wave", {columns[0], 110}, [] {
        if (SpriteWaveEffect* w = SpriteWaveEffect::Instance()) w->Show();
    });
    MakeButton(root, "Float", {columns[1], 110}, [p] {
        if (p) p->ToggleFloat();
    });
    MakeButton(root, "Hand", {columns[2], 110}, [p] {
        if (p) p->ToggleHand();
    });
}
