#pragma once
#include <vector>

#include "kit/input/MouseInputController.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace KeldoGames::Kit {

// A head that keeps moving forward, steered by the "Horizontal" axis and by
// sideways pointer drags, with a chain of body parts that follow it. W holds
// double speed; Space held grows the chain by one part a frame.
class SnakeMovement : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> bodyParts;  // index 0 is the head
    float minDistance = 0.25f;
    int beginSize = 0;
    float speed = 1.0f;
    float rotationSpeed = 50.0f;
    platform::Prefab bodyTemplate;

    // The pair handled last and their distance.
    float dis = 0.0f;
    platform::Ref<platform::GameObject> curBodyPart, PrevBodyPart;

    void SetInputController(MouseInputController* source) { _MouseInputController = source; }

    // One frame of movement.
    void Move();
    void AddBodyPart();

public:
    void Start() override;
    void Update() override;

private:
    void OnPointerMove(const glm::vec3& p);

    platform::Ref<MouseInputController> _MouseInputController;
    glm::vec3 _prev{0.0f};
};

}  // namespace KeldoGames::Kit
