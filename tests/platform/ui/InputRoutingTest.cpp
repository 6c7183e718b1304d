/*
 * Plays scripted pointer frames through the engine and checks which presses the UI keeps, which
 * reach the game, and how the button, joystick, toggle and slider respond. The fixture builds a
 * fresh engine, canvas, joystick and button for each of its tests. A test queues presses, moves
 * and releases for coming frames, runs those frames, then reads the widgets and the game's
 * counters. Queueing has to come before the run that covers those frames. The joystick's
 * arithmetic is also tested alone, without an engine.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

// Records what the game's view of the pointer saw each frame.
class GamePointer : public Component {
public:
    int downs = 0, helds = 0;
    // Counts frames, not events: a press adds one to downs, and one to helds for each frame it
    // lasts. A zero in helds therefore covers the whole press.
    void Update() override {
        if (Input::GetMouseButtonDown(0)) ++downs;
        if (Input::GetMouseButton(0)) ++helds;
    }
};

// A 1080 x 1920 screen (canvas scale 1) with a button in the lower-left area,
// the joystick under everything, the scripted pointer and the UI system.
class InputRoutingTest : public ::testing::Test {
protected:
    InputRoutingTest() : engine(Config()) {
        // The engine takes ownership, so script is only a borrowed pointer. The cast relies on
        // AddSystem returning the system it was just given.
        script = &static_cast<ScriptedInput&>(engine.AddSystem(std::make_unique<ScriptedInput>()));
        engine.AddSystem(std::make_unique<UISystem>());
        canvas = &UIFactory::CreateCanvas(engine.ActiveScene());
        // Created before the button because, among overlapping siblings, the later one lies on top
        // and takes the press.
        joystick = &UIFactory::CreateJoystick(canvas->GetTransform());
        button = &UIFactory::CreateButton(canvas->GetTransform(), "Button", "Go", {0, 0}, {200, 200}, {200, 100},
                                          {0.3f, 0.7f, 1.0f});
        button->onClick.Subscribe([this] { ++clicks; });
        game = &engine.CreateGameObject("Game").AddComponent<GamePointer>();
    }
    // Static because the constructor's initializer list calls it before any member exists.
    static EngineConfig Config() {
        EngineConfig c;
        c.screenWidth = 1080;
        c.screenHeight = 1920;
        return c;
    }
    // Frame numbers of the engine's clock: the next frame run is FrameCount() + 1.
    int Next(int ahead = 1) const { return Time::FrameCount() + ahead; }

    Engine engine;
    ScriptedInput* script;
    Canvas* canvas;
    FloatingJoystick* joystick;
    Button* button;
    GamePointer* game;
    int clicks = 0;
};

}  // namespace

TEST_F(InputRoutingTest, APressOnAButtonIsTakenFromTheGameAndClicksOnReleaseInside) {
    // The button is centred on (200, 200) and measures 200 x 100, so it spans x 100 to 300 and y
    // 150 to 250, with this point inside. The frame between press and release has no entry; the
    // pointer stays held through it.
    script->Press(Next(1), {210, 190});
    script->Release(Next(3));
    engine.RunFrames(3);
    EXPECT_EQ(game->downs, 0);
    EXPECT_EQ(game->helds, 0);
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputRoutingTest, ReleasingOutsideTheButtonDoesNotClick) {
    script->Press(Next(1), {210, 190});
    script->Move(Next(2), {700, 900});
    // A release carries no position and happens where the last move left the pointer, here far
    // outside the button.
    script->Release(Next(3));
    engine.RunFrames(3);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(game->downs, 0);  // the press stays the UI's until it ends
}

TEST_F(InputRoutingTest, DisabledOrHiddenButtons) {
    button->SetInteractable(false);
    script->Press(Next(1), {210, 190});
    script->Release(Next(2));
    engine.RunFrames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(game->downs, 0);  // a disabled button still shields the game

    button->GetGameObject().SetActive(false);
    // Next counts from the current frame, so this press falls just after the two frames already
    // run. downs was still zero then, so the 1 below belongs to this press alone.
    script->Press(Next(1), {210, 190});
    script->Release(Next(2));
    engine.RunFrames(2);
    EXPECT_EQ(game->downs, 1);  // a hidden one does not
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputRoutingTest, TheTopMostElementTakesThePress) {
    // Spans x 120 to 320 while the fixture's button spans 100 to 300, at the same height, so the
    // press at (210, 200) hits both. Only the later sibling may click.
    Button& over = UIFactory::CreateButton(canvas->GetTransform(), "Over", "", {0, 0}, {220, 200}, {200, 100}, Color::Red());
    int overClicks = 0;
    over.onClick.Subscribe([&] { ++overClicks; });
    script->Press(Next(1), {210, 200});
    script->Release(Next(2));
    engine.RunFrames(2);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputRoutingTest, JoystickAppearsUnderTheFingerFollowsAndResetsAtRelease) {
    const glm::vec2 start(540, 900);
    // All five steps are queued up front, since Next gives other numbers once a frame has run. The
    // frames then run singly so each state can be checked.
    script->Press(Next(1), start);
    script->Move(Next(2), start + glm::vec2(70, 0));     // half the radius to the right
    script->Move(Next(3), start + glm::vec2(0, 1000));   // far up: clamped
    script->Move(Next(4), start + glm::vec2(5, 5));      // inside the dead zone
    script->Release(Next(5));

    engine.RunFrame();
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_TRUE(joystick->background->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(joystick->background->GetComponent<RectTransform>()->GetScreenPosition().x, start.x, 0.01f);
    EXPECT_EQ(game->downs, 1);  // the game sees presses the UI leaves alone

    engine.RunFrame();
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(joystick->Vertical(), 0.0f, 1e-4f);

    engine.RunFrame();
    // An offset of 70 gave 0.5, so the radius is 140. The 1000 upward would be about 7.1 and is
    // cut to 1.
    EXPECT_NEAR(joystick->Vertical(), 1.0f, 1e-4f);
    const glm::vec2 knob = joystick->knob->GetComponent<RectTransform>()->GetScreenPosition();
    EXPECT_NEAR(glm::length(knob - start), joystick->radius, 0.01f);  // the knob stays on the rim

    engine.RunFrame();
    // Exact equality works because the dead zone yields a true zero, not a small remainder: (5, 5)
    // is about 7.07 long, roughly 0.05 of the radius.
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));

    engine.RunFrame();
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
    EXPECT_FALSE(joystick->background->GetGameObject().IsActiveSelf());
}

TEST(JoystickMathTest, DeadZoneAndClamping) {
    struct Case {
        glm::vec2 offset;
        glm::vec2 expected;
    };
    // Deflection is the offset divided by the radius. A length exactly on the dead zone's edge
    // still gives zero, and values beyond it are not rescaled: 10.01 gives 0.1001. (300, 400) is
    // 500 long, so only its direction (0.6, 0.8) remains.
    const Case cases[] = {
        {{0, 0}, {0, 0}},        {{10, 0}, {0, 0}},      // inside the 0.1 dead zone of radius 100
        {{10.01f, 0}, {0.1001f, 0}}, {{0, -50}, {0, -0.5f}}, {{300, 400}, {0.6f, 0.8f}},  // clamped to the unit circle
        {{-100, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 d = FloatingJoystick::Deflection(c.offset, 100.0f, 0.1f);
        EXPECT_NEAR(d.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(d.y, c.expected.y, 1e-4f);
    }
    // A zero radius must give zero rather than a division by zero.
    EXPECT_EQ(FloatingJoystick::Deflection({50, 50}, 0.0f, 0.1f), glm::vec2(0.0f));
}

TEST_F(InputRoutingTest, ToggleFlipsAndNotifiesOnlyOnClicks) {
    Toggle& t = UIFactory::CreateToggle(canvas->GetTransform(), "Haptics", IconKind::HapticsOn, IconKind::HapticsOff,
                                        {1, 1}, {-100, -100}, {100, 100});
    std::vector<bool> seen;
    t.SetIsOnWithoutNotify(false);
    t.onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    EXPECT_FALSE(t.graphic->IsActiveSelf());
    // The toggle hangs from the upper-right corner, so its centre is (1080 - 100, 1920 - 100).
    script->Press(Next(1), {980, 1820});
    script->Release(Next(2));
    engine.RunFrames(2);
    EXPECT_TRUE(t.IsOn());
    EXPECT_TRUE(t.graphic->IsActiveSelf());
    t.SetIsOn(true);  // no change, no notification
    EXPECT_EQ(seen, std::vector<bool>{true});
}

TEST_F(InputRoutingTest, SliderClampsAndDragsWhenInteractable) {
    Slider& bar = UIFactory::CreateBar(canvas->GetTransform(), "Bar", {0, 0}, {540, 1000}, {400, 40}, Color::Gray(),
                                       Color::Green(), true);
    bar.SetValue(1.7f);
    EXPECT_FLOAT_EQ(bar.GetValue(), 1.0f);
    bar.SetValue(-1.0f);
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f);
    bar.SetValueWithoutNotify(0.25f);
    // Setting the value without notification must still move the fill, whose right anchor equals
    // the value.
    EXPECT_FLOAT_EQ(bar.fillRect->anchorMax.x, 0.25f);

    // The bar spans x 340 to 740, so the press gives (540 - 340) / 400 = 0.5.
    script->Press(Next(1), {540, 1000});  // the bar's middle
    script->Release(Next(2));
    engine.RunFrames(2);
    EXPECT_NEAR(bar.GetValue(), 0.5f, 1e-3f);

    Slider& display = UIFactory::CreateBar(canvas->GetTransform(), "Display", {0, 0}, {540, 1200}, {400, 40},
                                           Color::Gray(), Color::Green());
    display.SetValueWithoutNotify(0.3f);
    // On a draggable bar this press would set (600 - 340) / 400 = 0.65.
    script->Press(Next(1), {600, 1200});
    script->Release(Next(2));
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(display.GetValue(), 0.3f);  // display bars ignore the pointer
    // The count spans both presses, so 1 also shows that the draggable bar kept the first.
    EXPECT_EQ(game->downs, 1);                  // and let it through to the game
}
