/*
 * Keeps a chain of objects trailing a head. Start subscribes to pointer moves and adds the first
 * parts, Update runs Move and then growth, and OnPointerMove shifts the head sideways. They share
 * bodyParts, whose order is the order of following: Move places the head first and works back, so
 * each part chases a predecessor already moved in this frame.
 */
#include "kit/movement/SnakeMovement.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"

namespace KeldoGames::Kit {

using namespace platform;

namespace {
// Spherical interpolation of two position vectors: the direction turns by the
// share t of the angle between them and the length goes linearly.
glm::vec3 SlerpVectors(const glm::vec3& a, const glm::vec3& b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const glm::vec3 da = a / la, db = b / lb;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    const float cosAngle = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    glm::vec3 axis = glm::cross(da, db);
    if (glm::length(axis) < 1e-6f) return a + (b - a) * t;  // parallel: nothing to turn about
    axis = glm::normalize(axis);
    const glm::vec3 dir = glm::angleAxis(angle * t, axis) * da;
    return dir * (la + (lb - la) * t);
}
}  // namespace

void SnakeMovement::Start() {
    if (!_MouseInputController) _MouseInputController = FindFirstObjectOfType<MouseInputController>();
    if (MouseInputController* source = _MouseInputController.Get()) {
        Ref<SnakeMovement> self(this);
        source->MouseMoveEvent.Subscribe([self](glm::vec3 p) {
            if (SnakeMovement* s = self.Get()) s->OnPointerMove(p);
        });
    }
    // Counting starts at 1 because the head is expected in the list already: beginSize 4 adds
    // three parts.
    for (int i = 1; i < beginSize; ++i) AddBodyPart();
}

void SnakeMovement::Update() {
    Move();
    if (Input::GetKey(Key::Space)) AddBodyPart();
}

void SnakeMovement::AddBodyPart() {
    if (!bodyTemplate || bodyParts.empty() || !bodyParts.back()) return;
    const Transform& last = bodyParts.back()->GetTransform();
    GameObject& part = Instantiate(bodyTemplate, last.GetPosition(), last.GetRotation());
    part.GetTransform().SetParent(&GetTransform(), true);
    bodyParts.emplace_back(part);
}

void SnakeMovement::Move() {
    if (bodyParts.empty() || !bodyParts.front()) return;
    const float dt = Time::DeltaTime();
    const float currentSpeed = Input::GetKey(Key::W) ? speed * 2.0f : speed;
    Transform& head = bodyParts.front()->GetTransform();
    head.Translate(head.Forward() * currentSpeed * dt);
    const float axis = Input::GetAxis("Horizontal");
    if (axis != 0.0f) head.Rotate({0.0f, rotationSpeed * dt * axis, 0.0f});
    for (std::size_t i = 1; i < bodyParts.size(); ++i) {
        if (!bodyParts[i] || !bodyParts[i - 1]) continue;
        curBodyPart = bodyParts[i];
        PrevBodyPart = bodyParts[i - 1];
        Transform& cur = curBodyPart->GetTransform();
        const Transform& prev = PrevBodyPart->GetTransform();
        const glm::vec3 prevPosition = prev.GetPosition();
        dis = glm::distance(prevPosition, cur.GetPosition());
        // A part farther behind closes a larger share: speed 1, dt 0.02, dis 0.5 and minDistance
        // 0.25 give 0.04. The cap of 0.5 keeps a long frame from throwing the part onto or past
        // its goal.
        const float t = std::min(currentSpeed * dt * dis / minDistance, 0.5f);
        const glm::vec3 goal(prevPosition.x, head.GetPosition().y, prevPosition.z);
        cur.SetPosition(SlerpVectors(cur.GetPosition(), goal, t));
        cur.SetRotation(glm::slerp(cur.GetRotation(), prev.GetRotation(), t));
    }
}

void SnakeMovement::OnPointerMove(const glm::vec3& p) {
    if (!bodyParts.empty() && bodyParts.front()) {
        Transform& head = bodyParts.front()->GetTransform();
        glm::vec3 position = head.GetPosition();
        // The head moves against the pointer: going from 3 to 5 shifts x by -2.
        position.x += _prev.x - p.x;
        head.SetPosition(position);
    }
    // Stored even when there is no head, so the next move is measured from the latest pointer
    // position.
    _prev = p;
}

}  // namespace KeldoGames::Kit
