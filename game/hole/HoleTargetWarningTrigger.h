#pragma once
#include "platform/core/Component.h"

// The wide volume around the hole: idle targets inside it flee.
class HoleTargetWarningTrigger : public platform::Component {
public:
    // Per physics step per overlapping collider: kept to one component lookup.
    void OnTriggerStay(platform::Collider& other) override;
};
