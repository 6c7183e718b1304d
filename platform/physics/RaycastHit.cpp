/*
 * Reaches a hit's body and transform through its collider on each call; without a collider both
 * are null.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"

namespace platform {

Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->GetAttachedRigidbody() : nullptr; }

Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }

}  // namespace platform
