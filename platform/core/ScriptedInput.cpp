/*
 * Keeps a list of input changes tagged with frame numbers and applies those due when OnInput runs.
 * The scheduling calls only append, so changes for one frame take effect in the order they were
 * scheduled. A change whose frame passes without an OnInput call is dropped unapplied.
 */
#include "platform/core/ScriptedInput.h"

#include "platform/core/Time.h"

namespace platform {

void ScriptedInput::Press(int frame, glm::vec2 p) { _events.push_back({frame, Kind::Press, p, Key::None, true}); }
void ScriptedInput::Move(int frame, glm::vec2 p) { _events.push_back({frame, Kind::Move, p, Key::None, true}); }
void ScriptedInput::Release(int frame) { _events.push_back({frame, Kind::Release, {}, Key::None, false}); }
void ScriptedInput::Key(int frame, platform::Key key, bool down) {
    _events.push_back({frame, Kind::Key, {}, key, down});
}

void ScriptedInput::Drag(int fromFrame, int toFrame, glm::vec2 from, glm::vec2 to) {
    Press(fromFrame, from);
    // The press and release take the end frames, so moves fill only those between: a drag from
    // frame 10 to 14 moves at 11, 12 and 13, to 0.25, 0.5 and 0.75 of the way.
    for (int f = fromFrame + 1; f < toFrame; ++f) {
        float t = static_cast<float>(f - fromFrame) / static_cast<float>(toFrame - fromFrame);
        Move(f, from + (to - from) * t);
    }
    Release(toFrame);
}

void ScriptedInput::OnInput(InputState& state) {
    const int frame = Time::FrameCount();
    // Frames only move on: what is past never applies again. Dropped in
    // place, so a script fed a frame at a time keeps its room and its walk short.
    std::erase_if(_events, [frame](const Change& c) { return c.frame < frame; });
    for (const Change& c : _events) {
        if (c.frame != frame) continue;
        switch (c.kind) {
            case Kind::Press:
                state.SetPointer(true, c.position);
                state.touchCount = 1;
                break;
            case Kind::Move: state.SetPointer(state.pointerHeld, c.position); break;
            case Kind::Release:
                // A release is scheduled without a position, so the pointer stays where it last
                // was.
                state.SetPointer(false, state.pointerPosition);
                state.touchCount = 0;
                break;
            case Kind::Key: state.SetKey(c.key, c.down); break;
        }
    }
}

}  // namespace platform
