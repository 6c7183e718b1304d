/*
 * Chooses the transform a shadow follows: the target while its object lives, else its own.
 */
#include "platform/render/BlobShadow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

float BlobShadow::groundHeight = 0.0f;

void BlobShadow::SetTarget(Transform* target) {
    _target = target;
    // Kept beside the raw pointer so Followed can tell when it dangles.
    _targetLife = target ? target->GetGameObject().GetLifeToken() : nullptr;
}

Transform& BlobShadow::Followed() const {
    if (_target && _targetLife && _targetLife->object) return *_target;
    return GetTransform();
}

}  // namespace platform
