#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

namespace platform {

enum class Key : std::uint8_t {
    None, Left, Right, Up, Down, A, D, W, S, Space, Return, Escape, R, P, Count
};

// Input as seen by the game for one frame. A backend (the SDL window or a
// script) writes it at the start of the frame; the game only reads it.
struct InputState {
    // Primary pointer (left mouse button or first finger).
    bool pointerHeld = false;
    bool pointerPressed = false;   // went down this frame
    bool pointerReleased = false;  // went up this frame
    // Set by the UI when the current press began on an interactive element;
    // the game's view of the pointer then ignores the press until it ends.
    bool pointerConsumed = false;
    glm::vec2 pointerPosition{0.0f};  // pixels, origin at the lower-left corner
    int touchCount = 0;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysPressed{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysReleased{};
    bool quitRequested = false;
    // The window has the keyboard focus (a headless run always has it).
    bool hasFocus = true;
    int screenWidth = 1080;
    int screenHeight = 1920;

    // Backends call this first each frame: clears the one-frame edges.
    void BeginFrame();
    void SetPointer(bool held, glm::vec2 position);
    void SetKey(Key key, bool down);
};

// The game's read access to input, like the engines it is written for.
class Input {
public:
    static bool GetMouseButton(int button);      // held (and not taken by the UI)
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButtonUp(int button);    // released this frame
    static glm::vec2 MousePosition();
    static int TouchCount();
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // "Horizontal": -1 with Left/A, +1 with Right/D; "Vertical": Down/S, Up/W.
    // Unknown names read 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }

    // The pointer as the UI sees it: ignores consumption.
    static bool RawPointerHeld();
    // False while the window is in the background.
    static bool HasFocus();
    static bool RawPointerPressed();
    static bool RawPointerReleased();
    // The UI takes the current press away from the game.
    static void ConsumePointer();

    static void Bind(InputState* state);
    static InputState& State();
};

class Screen {
public:
    static int Width();
    static int Height();
};

}  // namespace platform
