#pragma once
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace platform {

class GameObject;

// An on/off switch: a click flips it and raises onValueChanged with the new
// value. `graphic` is shown while on.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Ref<GameObject> graphic;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);                // notifies when it changes
    void SetIsOnWithoutNotify(bool on);  // for loading a stored state

    void OnPointerUp(glm::vec2 pixel, bool inside) override;
    void Start() override { ShowGraphic(); }

private:
    void ShowGraphic();
    bool _isOn = true;
};

}  // namespace platform
