/*
 * Keeps a collider's settings and its list of ignored partners, and tells PhysicsSystem whenever
 * one of them changes what the world should hold. Awake supplies _system; the setters,
 * PrepareShape and IgnoreCollision check for it and so also work earlier, while the enable,
 * disable and destroy callbacks rely on it. A change of size or centre drops the cached shape.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Awake() {
    _system = &PhysicsSystem::Get();
    _serial = _system->NewSerial();
}

void Collider::PrepareShape() {
    if (_system) _system->PrepareShape(*this);
}

void Collider::OnEnable() { _system->ColliderChanged(*this); }
void Collider::OnDisable() { _system->ColliderChanged(*this); }
void Collider::OnDestroy() {
    _system->ColliderDestroyed(*this);
    // Iterates over a copy, since each call erases from this collider's own _ignored.
    for (Collider* other : std::vector<Collider*>(_ignored)) IgnoreCollision(*this, *other, false);
}

void Collider::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // Both sides always list each other, so asking a is enough, and a repeated call adds no
    // duplicate entry.
    if (&a == &b || a.IsIgnoring(b) == ignore) return;
    if (ignore) {
        a._ignored.push_back(&b);
        b._ignored.push_back(&a);
    } else {
        std::erase(a._ignored, &b);
        std::erase(b._ignored, &a);
    }
    // Pairs already found were admitted under the old rule: find them again.
    PhysicsSystem* system = a._system ? a._system : b._system;
    if (system) system->RefilterPairs(a);
}

bool Collider::IsIgnoring(const Collider& other) const {
    for (const Collider* c : _ignored)
        if (c == &other) return true;
    return false;
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_system) _system->ColliderChanged(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    _shape.reset();
    // A collider that is neither in the world nor active only loses its shape here; nothing is
    // reported.
    if (_system && (_bullet || IsActiveAndEnabled())) _system->ColliderChanged(*this);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->GetParent()) {
        if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>()) {
            // A disabled Rigidbody does not end the search; the walk goes on to the ancestors.
            if (rb->IsActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

void Collider::GetBounds(glm::vec3& min, glm::vec3& max) const {
    if (!_bullet || !_shape) {
        // Out of the world the bounds shrink to a point at the object's position, without _center.
        min = max = GetTransform().GetPosition();
        return;
    }
    btVector3 a, b;
    _shape->getAabb(_bullet->getWorldTransform(), a, b);
    min = bullet::ToGlm(a);
    max = bullet::ToGlm(b);
}

}  // namespace platform
