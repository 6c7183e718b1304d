#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

// The swallowed points against the goal ("45/130"), refreshed every frame.
class LevelProgressTextField : public platform::Component {
public:
    void SetTextField(platform::Text* text);
    void Update() override;

private:
    platform::Ref<platform::Text> _textField;
};
