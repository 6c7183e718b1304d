/*
 * Feeds hand-made SDL events to the translator and checks the InputState that results. Each
 * simulated frame starts with BeginFrame, applies its events and, for pointer checks, closes with
 * EndFrame. The translator and the state live across frames, so held buttons and the finger that
 * owns the pointer carry over.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Input.h"
#include "platform/window/SdlInputTranslator.h"

using namespace platform;

namespace {

// A 540 x 960 window drawn at twice the pixels (a high-DPI screen).
const glm::ivec2 Win(540, 960);
// Window point (100, 200) becomes pixel (200, 400) from the top, which is y 1520 from the bottom.
const glm::ivec2 Px(1080, 1920);

// SDL_Event is a union, so the member filled in must match the type: motion for moves, button for
// presses and releases.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as window units, so they
// scale by the pixel size alone.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST(SdlInputTranslatorTest, MouseDrivesThePointerInPixelsFromTheLowerLeft) {
    SdlInputTranslator t;
    InputState s;
    s.BeginFrame();
    t.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), s, Win, Px);
    t.EndFrame(s, Px);
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_EQ(s.pointerPosition, glm::vec2(200, 1920 - 400));
    EXPECT_EQ(s.screenWidth, 1080);
    EXPECT_EQ(s.screenHeight, 1920);

    s.BeginFrame();
    t.Apply(Mouse(SDL_MOUSEMOTION, 150, 250), s, Win, Px);
    t.EndFrame(s, Px);
    // Pressed lasts for one frame only, while held stays until the button goes up.
    EXPECT_FALSE(s.pointerPressed);
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_EQ(s.pointerPosition, glm::vec2(300, 1920 - 500));

    s.BeginFrame();
    t.Apply(Mouse(SDL_MOUSEBUTTONUP, 150, 250), s, Win, Px);
    t.EndFrame(s, Px);
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_FALSE(s.pointerHeld);
}

TEST(SdlInputTranslatorTest, ATapWithinOneFrameIsBothAPressAndARelease) {
    SdlInputTranslator t;
    InputState s;
    s.BeginFrame();
    t.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), s, Win, Px);
    t.Apply(Mouse(SDL_MOUSEBUTTONUP, 10, 10), s, Win, Px);
    t.EndFrame(s, Px);
    // Held is false both before and after this frame, so comparing held states between frames
    // would miss the tap.
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_FALSE(s.pointerHeld);
}

TEST(SdlInputTranslatorTest, TheFirstFingerOwnsThePointerUntilItLifts) {
    SdlInputTranslator t;
    InputState s;
    s.BeginFrame();
    t.Apply(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), s, Win, Px);
    t.Apply(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), s, Win, Px);  // a second finger: counted, not followed
    t.EndFrame(s, Px);
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_EQ(s.touchCount, 2);
    EXPECT_EQ(s.pointerPosition, glm::vec2(540, 1920 - 480));

    s.BeginFrame();
    t.Apply(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), s, Win, Px);
    t.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), s, Win, Px);  // the mouse cannot take over a touch
    t.Apply(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), s, Win, Px);
    t.EndFrame(s, Px);
    // Finger 7 alone sets the position: 0.25 * 1080 = 270 and 1920 - 0.5 * 1920 = 960.
    EXPECT_EQ(s.pointerPosition, glm::vec2(270, 960));
    EXPECT_FALSE(s.pointerPressed);

    s.BeginFrame();
    t.Apply(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), s, Win, Px);
    t.EndFrame(s, Px);
    EXPECT_TRUE(s.pointerHeld);  // the other finger lifting changes nothing
    // There is no BeginFrame here, so this lift continues the same frame.
    t.Apply(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f), s, Win, Px);
    t.EndFrame(s, Px);
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_FALSE(s.pointerHeld);
    EXPECT_EQ(s.touchCount, 0);
}

TEST(SdlInputTranslatorTest, KeysAndQuit) {
    SdlInputTranslator t;
    InputState s;
    s.BeginFrame();
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_LEFT;
    t.Apply(k, s, Win, Px);
    k.key.repeat = 1;
    k.type = SDL_KEYUP;  // a repeat is no change
    t.Apply(k, s, Win, Px);
    SDL_Event q{};
    q.type = SDL_QUIT;
    t.Apply(q, s, Win, Px);
    // An applied key-up would have cleared this entry, so it shows that the event marked as a
    // repeat was ignored. Apply sets key and quit state by itself; no EndFrame is needed.
    EXPECT_TRUE(s.keys[static_cast<std::size_t>(Key::Left)]);
    EXPECT_TRUE(s.keysPressed[static_cast<std::size_t>(Key::Left)]);
    EXPECT_TRUE(s.quitRequested);
}
