#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

// Shows the swallowed points against the goal ("120/150") each time it is
// switched on; it does not follow the points while it stays on.
class CollectedCountDuplicator : public platform::Component {
public:
    void SetCountField(platform::Text* text);
    void OnEnable() override;

private:
    platform::Ref<platform::Text> _countField;
};
