#pragma once
#include "platform/core/ScriptedInput.h"

// The bot's pointer in a window. The window writes the mouse into the input
// every frame, which would lift the bot's finger the frame after each press;
// this script, added after the window's input and before the UI, keeps the
// pointer where the bot left it and then applies the bot's changes, so the
// bot owns the pointer (a viewer's mouse clicks are ignored while it plays).
class BotPointer : public platform::ScriptedInput {
public:
    void OnInput(platform::InputState& state) override;

private:
    bool _held = false;
    glm::vec2 _position{0.0f};
};
