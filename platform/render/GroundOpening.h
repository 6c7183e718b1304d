#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/RenderRegistry.h"

#include <memory>

namespace platform {

class Transform;
struct LifeToken;

// A round opening in the ground at its object's position: the ground is not
// drawn inside it and a dark pit goes down below it, so what falls in is seen
// falling. The radius scales with the object's x scale (a growing hole grows).
class GroundOpening : public Component {
public:
    explicit GroundOpening(float radius = 1.0f) : radius(radius) {}
    ~GroundOpening() override { RenderRegistry<GroundOpening>::Remove(this); }

    float radius;
    float depth = 6.0f;
    // A coloured band round the opening (its alpha is how much it shows), as a
    // share of the radius: the player's hole reads at a glance.
    Color rimColor{1.0f, 1.0f, 1.0f, 0.0f};
    float rimWidth = 0.1f;

    float WorldRadius() const;

    void OnEnable() override { RenderRegistry<GroundOpening>::Add(this); }
    void OnDisable() override { RenderRegistry<GroundOpening>::Remove(this); }

private:
    friend class RenderRegistry<GroundOpening>;
    int _registryIndex = -1;
};

}  // namespace platform
