#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class HoleTarget;

// Below the ground under the opening: a target that falls into it is counted
// once, feeds the upgrade bar during play and is removed half a second later.
class UnderGroundTargetTrigger : public platform::Component {
public:
    static constexpr float DestroyDelay = 0.5f;

    platform::Event<HoleTarget&> HoleTargetEnterEvent;

    void OnTriggerEnter(platform::Collider& other) override;

    // The opening above this volume, in the hole's own units (it grows with
    // the hole); centred over the volume.
    void SetOpeningRadius(float radius) { _openingRadius = radius; }
    float OpeningWorldRadius() const;
    // Whether `point` lies under the opening (the ground does not hold a
    // falling body there).
    bool IsUnderOpening(const glm::vec3& point) const;
    // Whether a falling body at `point` is still on its way into this volume:
    // under the opening and above the volume's floor.
    bool IsOnTheWayDown(const glm::vec3& point) const;

private:
    float _openingRadius = 1.0f;
};
