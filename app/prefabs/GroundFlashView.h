#pragma once
#include "platform/core/Component.h"

namespace platform {
class MeshRenderer;
}

// A bright disc on the ground that grows a little and fades out at once.
class GroundFlashView : public platform::Component {
public:
    static constexpr float FadeSeconds = 0.4f;

    void Configure(platform::MeshRenderer* disc) { _disc = disc; }
    void Update() override;

private:
    platform::MeshRenderer* _disc = nullptr;
    float _age = 0.0f;
};
