#pragma once
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"

namespace platform {

// Plays a script of pointer and key changes into the input state, frame by
// frame: the input backend of headless runs, the bot and tests.
class ScriptedInput : public EngineSystem {
public:
    // Each call schedules a change for the given frame (Time::FrameCount()).
    void Press(int frame, glm::vec2 position);
    void Move(int frame, glm::vec2 position);
    void Release(int frame);
    void Key(int frame, platform::Key key, bool down);
    // Press at `fromFrame`, move in a straight line, release at `toFrame`.
    void Drag(int fromFrame, int toFrame, glm::vec2 from, glm::vec2 to);
    void Clear() { _events.clear(); }

    void OnInput(InputState& state) override;

private:
    enum class Kind { Press, Move, Release, Key };
    struct Change {
        int frame;
        Kind kind;
        glm::vec2 position;
        platform::Key key;
        bool down;
    };
    std::vector<Change> _events;
};

}  // namespace platform
