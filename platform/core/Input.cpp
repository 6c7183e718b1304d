/*
 * Turns the held states a backend reports into one-frame press and release edges, and answers
 * queries from the bound state. BeginFrame must run before SetPointer and SetKey, which only ever
 * set edges. Consuming a press silences the mouse button queries and the touch count, while the
 * position, the keys and the raw queries still answer.
 */
#include "platform/core/Input.h"

namespace platform {

namespace {
InputState* g_state = nullptr;
InputState g_fallback;
std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
}  // namespace

void InputState::BeginFrame() {
    pointerPressed = false;
    pointerReleased = false;
    keysPressed.fill(false);
    keysReleased.fill(false);
}

// Edges come from comparing with the previous pointerHeld, so that field is assigned last. A
// release leaves pointerConsumed set, which hides the end of a claimed press from the game too.
void InputState::SetPointer(bool held, glm::vec2 position) {
    pointerPosition = position;
    if (held && !pointerHeld) {
        pointerPressed = true;
        pointerConsumed = false;  // a new press starts unclaimed
    }
    if (!held && pointerHeld) pointerReleased = true;
    pointerHeld = held;
}

// A repeated down while the key is held makes no new edge. Down and up within one frame leave both
// edges set.
void InputState::SetKey(Key key, bool down) {
    std::size_t i = Index(key);
    if (down && !keys[i]) keysPressed[i] = true;
    if (!down && keys[i]) keysReleased[i] = true;
    keys[i] = down;
}

void Input::Bind(InputState* state) { g_state = state; }
// With nothing bound, queries read the fallback's defaults, so callers need no null check.
InputState& Input::State() { return g_state ? *g_state : g_fallback; }

bool Input::GetMouseButton(int button) { return button == 0 && State().pointerHeld && !State().pointerConsumed; }
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().pointerPressed && !State().pointerConsumed;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().pointerReleased && !State().pointerConsumed;
}
glm::vec2 Input::MousePosition() { return State().pointerPosition; }
int Input::TouchCount() { return State().pointerConsumed ? 0 : State().touchCount; }
bool Input::GetKey(Key key) { return State().keys[Index(key)]; }
bool Input::GetKeyDown(Key key) { return State().keysPressed[Index(key)]; }
bool Input::GetKeyUp(Key key) { return State().keysReleased[Index(key)]; }

float Input::GetAxis(std::string_view name) {
    auto axis = [](Key neg1, Key neg2, Key pos1, Key pos2) {
        float v = 0.0f;
        // Two keys for one direction count once and opposite directions cancel: Left, A and D
        // together give 0.
        if (GetKey(neg1) || GetKey(neg2)) v -= 1.0f;
        if (GetKey(pos1) || GetKey(pos2)) v += 1.0f;
        return v;
    };
    if (name == "Horizontal") return axis(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return axis(Key::Down, Key::S, Key::Up, Key::W);
    return 0.0f;
}

bool Input::RawPointerHeld() { return State().pointerHeld; }
bool Input::HasFocus() { return State().hasFocus; }
bool Input::RawPointerPressed() { return State().pointerPressed; }
bool Input::RawPointerReleased() { return State().pointerReleased; }
void Input::ConsumePointer() {
    if (State().pointerHeld || State().pointerPressed) State().pointerConsumed = true;
}

int Screen::Width() { return Input::State().screenWidth; }
int Screen::Height() { return Input::State().screenHeight; }

}  // namespace platform
