#pragma once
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
};
