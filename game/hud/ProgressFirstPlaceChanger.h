#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

// The place mark of one race bar: the first-place mark while it leads, the
// other-place mark otherwise (the latter from creation on).
class ProgressFirstPlaceChanger : public platform::Component {
public:
    void SetIndicators(platform::GameObject* firstPlace, platform::GameObject* otherPlace);
    void SetFirstPlace(bool isFirstPlace);

    void Awake() override;

private:
    platform::Ref<platform::GameObject> _firstPlaceIndicator;
    platform::Ref<platform::GameObject> _otherPlaceIndicator;
};
