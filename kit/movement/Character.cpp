/*
 * Reads the arrow keys in two callbacks, with _usePhysicsBody choosing which one moves the
 * character. Update turns the transform in both modes but moves it only when the flag is off.
 * FixedUpdate moves the body found by Start, and does nothing without one.
 */
#include "kit/movement/Character.h"

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/physics/ForceMode.h"

namespace KeldoGames::Kit {

using namespace platform;

void Character::Start() { _physicsBody = GetComponent<Rigidbody>(); }

void Character::Update() {
    Transform& t = GetTransform();
    const float dt = Time::DeltaTime();
    if (!_usePhysicsBody) {
        if (Input::GetKey(Key::Up)) {
            t.Translate(t.Forward() * _moveSpeed * dt);
        } else if (Input::GetKey(Key::Down)) {
            t.Translate(-t.Forward() * _moveSpeed * dt);
        }
    }
    if (Input::GetKey(Key::Right)) {
        t.Rotate({0.0f, _rotateSpeed * dt, 0.0f});
    } else if (Input::GetKey(Key::Left)) {
        t.Rotate({0.0f, -_rotateSpeed * dt, 0.0f});
    }
}

void Character::FixedUpdate() {
    Rigidbody* body = _physicsBody.Get();
    if (!_usePhysicsBody || !body) return;
    const float dt = Time::FixedDeltaTime();
    const glm::vec3 forward = GetTransform().Forward();
    const glm::vec3 v = body->GetVelocity();
    if (Input::GetKey(Key::Up)) {
        // Dividing the missing velocity by the step gives the acceleration that makes it up within
        // one step: from rest, with _moveSpeed 3 and a 0.02 s step, 3 / 0.02 = 150.
        body->AddForce((forward * _moveSpeed - v) / dt);
    } else if (Input::GetKey(Key::Down)) {
        body->AddForce((-forward * _moveSpeed - v) / dt);
    } else {
        body->SetVelocity(glm::vec3(0.0f));
    }
}

}  // namespace KeldoGames::Kit
