#pragma once
#include "platform/core/Component.h"
#include "platform/render/RenderRegistry.h"

#include <memory>

namespace platform {

class Transform;
struct LifeToken;

// A soft round shadow on the ground under an object (or under the target it
// follows, such as a figure's hips): cheap, readable, one draw for all.
class BlobShadow : public Component {
public:
    explicit BlobShadow(float radius = 0.5f) : radius(radius) {}
    ~BlobShadow() override { RenderRegistry<BlobShadow>::Remove(this); }

    float radius;
    float strength = 0.35f;
    // Height over the ground at which the shadow has faded away.
    float fadeHeight = 4.0f;
    static float groundHeight;  // world height of the ground the shadows lie on

    // Follow another transform (a ragdoll's hips) instead of this object.
    void SetTarget(Transform* target);
    Transform& Followed() const;

    void OnEnable() override { RenderRegistry<BlobShadow>::Add(this); }
    void OnDisable() override { RenderRegistry<BlobShadow>::Remove(this); }

private:
    friend class RenderRegistry<BlobShadow>;
    int _registryIndex = -1;
    Transform* _target = nullptr;
    std::shared_ptr<LifeToken> _targetLife;
};

}  // namespace platform
