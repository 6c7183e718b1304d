#pragma once
#include <glm/glm.hpp>

#include <cstdint>

union SDL_Event;

namespace platform {

struct InputState;

// Turns SDL events into the frame's input: the left mouse button or the
// first finger on a touch screen drives the one pointer (whichever came
// first owns it until it lifts), positions go from SDL's top-left window
// units to the game's pixels from the lower-left, keys map to the game's
// keys, and a quit request is passed on. Kept apart from the window so it is
// tested with hand-made events.
class SdlInputTranslator {
public:
    // windowSize: SDL's window units; drawableSize: pixels (differ on high-DPI screens).
    void Apply(const SDL_Event& e, InputState& state, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // After the frame's events: the held pointer follows, and the screen size is set.
    void EndFrame(InputState& state, glm::ivec2 drawableSize);

private:
    glm::vec2 ToPixels(float x, float y, glm::ivec2 windowSize, glm::ivec2 drawableSize) const;

    std::int64_t _finger = -1;  // the touch that drives the pointer
    bool _mouseHeld = false;
    bool _held = false;
    glm::vec2 _pointer{0.0f};
};

}  // namespace platform
