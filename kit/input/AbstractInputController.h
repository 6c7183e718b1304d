#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace KeldoGames::Kit {

// A pointer source: raises tap, move and release with positions in the flat,
// camera-relative pointer plane (x the camera's right, z its up on screen,
// y always 0). Silent until IsInputEnabled is switched on.
class AbstractInputController : public platform::Component {
public:
    platform::Event<glm::vec3> MouseTapEvent;
    platform::Event<glm::vec3> MouseMoveEvent;
    platform::Event<glm::vec3> MouseReleaseEvent;

    bool IsInputEnabled = false;

    virtual void Reset() {}

protected:
    void OnTap(const glm::vec3& position) { MouseTapEvent.Raise(position); }
    void OnMove(const glm::vec3& position) { MouseMoveEvent.Raise(position); }
    void OnRelease(const glm::vec3& position) { MouseReleaseEvent.Raise(position); }
};

}  // namespace KeldoGames::Kit
