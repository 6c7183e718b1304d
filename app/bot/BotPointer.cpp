#include "app/bot/BotPointer.h"

void BotPointer::OnInput(platform::InputState& state) {
    // Undo what the window made of its own mouse, edges included.
    state.pointerHeld = _held;
    state.pointerPosition = _position;
    state.pointerPressed = false;
    state.pointerReleased = false;
    state.touchCount = _held ? 1 : 0;
    ScriptedInput::OnInput(state);
    _held = state.pointerHeld;
    _position = state.pointerPosition;
}
