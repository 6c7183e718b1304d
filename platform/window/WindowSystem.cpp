/*
 * Pumps SDL's event queue once per input step and shares the open game controllers with the rumble
 * calls. Controller arrivals and removals are handled here; other events go through the input
 * translator, which is closed off with EndFrame once the queue is empty. The controller list is
 * one for the whole process, filled in OnInput, read by GamepadRumble and emptied when the window
 * system goes.
 */
#include "platform/window/WindowSystem.h"

#include "platform/core/Input.h"
#include "platform/window/GamepadRumble.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {
std::vector<SDL_GameController*>& Controllers() {
    static std::vector<SDL_GameController*> controllers;
    return controllers;
}

}  // namespace

bool GamepadRumble::IsAvailable() {
    for (SDL_GameController* c : Controllers())
        if (SDL_GameControllerHasRumble(c)) return true;
    return false;
}

bool GamepadRumble::Play(float low, float high, int durationMs) {
    // Clamps before scaling, as a float outside the range of Uint16 has no defined conversion: 0.5
    // gives 32767, and 1.7 gives 65535 like 1.0.
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    for (SDL_GameController* c : Controllers()) {
        // SDL returns 0 on success; a controller that refuses is passed over for the next.
        if (SDL_GameControllerRumble(c, strength(low), strength(high), static_cast<Uint32>(std::max(durationMs, 0))) == 0)
            return true;
    }
    return false;
}

// A string_view need not end in a null character, which SDL requires, hence the copy.
void WindowSystem::SdlClipboard::SetText(std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); }

std::string WindowSystem::SdlClipboard::GetText() const {
    if (!SDL_HasClipboardText()) return {};
    char* t = SDL_GetClipboardText();
    // Copied first, because the text belongs to SDL's allocator and is freed on the next line.
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
}

WindowSystem::WindowSystem(std::unique_ptr<SdlWindow> window) : _window(std::move(window)) {
    Clipboard::SetCurrent(&_clipboard);
}

// Members are destroyed after this body, so SDL is still running while the controllers are closed;
// the window's destructor shuts it down afterwards.
WindowSystem::~WindowSystem() {
    Clipboard::SetCurrent(nullptr);
    for (SDL_GameController* c : Controllers()) SDL_GameControllerClose(c);
    Controllers().clear();
}

void WindowSystem::OnInput(InputState& state) {
    SDL_Event e;
    // Read once, so the events of one pump share the same scale.
    const glm::ivec2 win = _window->WindowSize();
    const glm::ivec2 px = _window->DrawableSize();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device, which is a device index; for a removed one it is an
                // instance id, so the removal below compares instance ids.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) Controllers().push_back(c);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                std::erase_if(Controllers(), [&](SDL_GameController* c) {
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
                    SDL_GameControllerClose(c);
                    return true;
                });
                break;
            default:
                _input.Apply(e, state, win, px);
                break;
        }
    }
    _input.EndFrame(state, px);
}

}  // namespace platform
