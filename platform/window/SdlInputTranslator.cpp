/*
 * Folds SDL events, one at a time, into the frame's InputState. Apply keeps what must last between
 * frames: which source owns the pointer, whether it is held and where it is. A press or release
 * goes to the state at once, while a motion event only moves the stored position. EndFrame
 * therefore has to run after the frame's events, to hand that position on. The mouse and a finger
 * can't both own the pointer, as either press is taken only while neither does.
 */
#include "platform/window/SdlInputTranslator.h"

#include "platform/core/Input.h"

#include <SDL.h>

namespace platform {

namespace {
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

// Scales window units to pixels, then flips y, as SDL counts down from the top. With a 540x960
// window on 1080x1920 pixels, (100, 60) becomes (200, 1920 - 120) = (200, 1800).
glm::vec2 SdlInputTranslator::ToPixels(float x, float y, glm::ivec2 win, glm::ivec2 px) const {
    // A window of zero size gives scale 1 instead of a division by zero.
    const float sx = win.x > 0 ? static_cast<float>(px.x) / static_cast<float>(win.x) : 1.0f;
    const float sy = win.y > 0 ? static_cast<float>(px.y) / static_cast<float>(win.y) : 1.0f;
    return {x * sx, static_cast<float>(px.y) - y * sy};
}

void SdlInputTranslator::Apply(const SDL_Event& e, InputState& state, glm::ivec2 win, glm::ivec2 px) {
    // Finger positions are 0..1 of the window.
    auto finger = [&](float fx, float fy) {
        // ToPixels expects window units, so the fraction is first multiplied by the window size:
        // 0.5 of 540 is 270.
        return ToPixels(fx * static_cast<float>(win.x), fy * static_cast<float>(win.y), win, px);
    };
    switch (e.type) {
        case SDL_QUIT:
            state.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.hasFocus = false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) state.hasFocus = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && _finger < 0 && !_mouseHeld) {
                _mouseHeld = _held = true;
                _pointer = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), win, px);
                state.SetPointer(true, _pointer);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // Counts only when the press was taken above; a button lifted while a finger owns the
            // pointer changes nothing.
            if (e.button.button == SDL_BUTTON_LEFT && _mouseHeld) {
                _mouseHeld = _held = false;
                _pointer = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), win, px);
                state.SetPointer(false, _pointer);
            }
            break;
        case SDL_MOUSEMOTION:
            // Followed with no button down as well, but not while a finger owns the pointer.
            if (_finger < 0) _pointer = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), win, px);
            break;
        case SDL_FINGERDOWN:
            // Counts each finger that lands, also one that doesn't get the pointer, so it stands
            // before the ownership test.
            ++state.touchCount;
            if (_finger < 0 && !_mouseHeld) {
                _finger = static_cast<std::int64_t>(e.tfinger.fingerId);
                _pointer = finger(e.tfinger.x, e.tfinger.y);
                _held = true;
                state.SetPointer(true, _pointer);
            }
            break;
        case SDL_FINGERMOTION:
            if (static_cast<std::int64_t>(e.tfinger.fingerId) == _finger) _pointer = finger(e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            if (state.touchCount > 0) --state.touchCount;
            // Another finger lifting leaves the owner alone. When the owner lifts, a finger still
            // resting on the screen doesn't take over; the pointer waits for a new press.
            if (static_cast<std::int64_t>(e.tfinger.fingerId) == _finger) {
                _pointer = finger(e.tfinger.x, e.tfinger.y);
                _finger = -1;
                _held = false;
                state.SetPointer(false, _pointer);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends further key-downs for a held key; only the real press and release
            // are passed on.
            if (!e.key.repeat) {
                const Key k = MapKey(e.key.keysym.sym);
                if (k != Key::None) state.SetKey(k, e.type == SDL_KEYDOWN);
            }
            break;
        default:
            break;
    }
}

void SdlInputTranslator::EndFrame(InputState& state, glm::ivec2 px) {
    state.SetPointer(_held, _pointer);
    // A size of zero keeps the last good screen size, so later code doesn't divide by it.
    if (px.x > 0 && px.y > 0) {
        state.screenWidth = px.x;
        state.screenHeight = px.y;
    }
}

}  // namespace platform
