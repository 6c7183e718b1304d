#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Toggle;
}  // namespace platform

// The sound switch: shows the stored choice, and on a click stores the new
// one and shows exactly one of its two icons.
class SoundToggle : public platform::Component {
public:
    void Configure(platform::Toggle* toggle, platform::GameObject* on, platform::GameObject* off);

    void Awake() override;

private:
    void Show(bool isOn);

    platform::Ref<platform::Toggle> _toggle;
    platform::Ref<platform::GameObject> _on;
    platform::Ref<platform::GameObject> _off;
};
