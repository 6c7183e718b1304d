#include "platform/window/WindowSystem.h"

#include "platform/core/Input.h"
#include "platform/window/GamepadRumble.h"

#include <SDL.h>

#include <vector>

namespace platform {

namespace {
std::vector<SDL_GameController*>& Controllers() {
    static std::vector<SDL_GameController*> controllers;
    return controllers;
}

Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_w: return Key::W;
        case SDLK_s: return Key::S;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_r: return Key::R;
        case SDLK_p: return Key::P;
        default: return Key::None;
    }
}
}  // namespace

bool GamepadRumble::IsAvailable() {
    for (SDL_GameController* c : Controllers())
        if (SDL_GameControllerHasRumble(c)) return true;
    return false;
}

bool GamepadRumble::Play(float low, float high, int durationMs) {
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    for (SDL_GameController* c : Controllers()) {
        if (SDL_GameControllerRumble(c, strength(low), strength(high), static_cast<Uint32>(std::max(durationMs, 0))) == 0)
            return true;
    }
    return false;
}

void WindowSystem::SdlClipboard::SetText(std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); }

std::string WindowSystem::SdlClipboard::GetText() const {
    if (!SDL_HasClipboardText()) return {};
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
}

WindowSystem::WindowSystem(std::unique_ptr<SdlWindow> window) : _window(std::move(window)) {
    Clipboard::SetCurrent(&_clipboard);
}

WindowSystem::~WindowSystem() {
    Clipboard::SetCurrent(nullptr);
    for (SDL_GameController* c : Controllers()) SDL_GameControllerClose(c);
    Controllers().clear();
}

glm::vec2 WindowSystem::ToPixels(float x, float y) const {
    const glm::ivec2 win = _window->WindowSize();
    const glm::ivec2 px = _window->DrawableSize();
    const float sx = win.x > 0 ? static_cast<float>(px.x) / static_cast<float>(win.x) : 1.0f;
    const float sy = win.y > 0 ? static_cast<float>(px.y) / static_cast<float>(win.y) : 1.0f;
    // SDL counts from the top-left; the game's pixels start at the lower-left.
    return {x * sx, static_cast<float>(px.y) - y * sy};
}

void WindowSystem::OnInput(InputState& state) {
    bool held = state.pointerHeld;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                state.quitRequested = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && _finger < 0) {
                    _mouseHeld = held = true;
                    _pointer = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    state.SetPointer(true, _pointer);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && _mouseHeld) {
                    _mouseHeld = held = false;
                    _pointer = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    state.SetPointer(false, _pointer);
                }
                break;
            case SDL_MOUSEMOTION:
                if (_finger < 0) _pointer = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (_finger < 0 && !_mouseHeld) {
                    _finger = static_cast<std::int64_t>(e.tfinger.fingerId);
                    const glm::ivec2 win = _window->WindowSize();
                    _pointer = ToPixels(e.tfinger.x * static_cast<float>(win.x), e.tfinger.y * static_cast<float>(win.y));
                    held = true;
                    state.SetPointer(true, _pointer);
                }
                ++state.touchCount;
                break;
            case SDL_FINGERMOTION:
                if (static_cast<std::int64_t>(e.tfinger.fingerId) == _finger) {
                    const glm::ivec2 win = _window->WindowSize();
                    _pointer = ToPixels(e.tfinger.x * static_cast<float>(win.x), e.tfinger.y * static_cast<float>(win.y));
                }
                break;
            case SDL_FINGERUP:
                if (state.touchCount > 0) --state.touchCount;
                if (static_cast<std::int64_t>(e.tfinger.fingerId) == _finger) {
                    const glm::ivec2 win = _window->WindowSize();
                    _pointer = ToPixels(e.tfinger.x * static_cast<float>(win.x), e.tfinger.y * static_cast<float>(win.y));
                    _finger = -1;
                    held = false;
                    state.SetPointer(false, _pointer);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!e.key.repeat) {
                    const Key k = MapKey(e.key.keysym.sym);
                    if (k != Key::None) state.SetKey(k, e.type == SDL_KEYDOWN);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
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
                break;
        }
    }
    // The position of a held pointer follows every frame, press or not.
    state.SetPointer(held, _pointer);
    const glm::ivec2 size = _window->DrawableSize();
    if (size.x > 0 && size.y > 0) {
        state.screenWidth = size.x;
        state.screenHeight = size.y;
    }
}

}  // namespace platform
