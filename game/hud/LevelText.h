#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

// The level label: "Lv. N", N the one-based level number.
class LevelText : public platform::Component {
public:
    void SetTextField(platform::Text* text);
    void SetLevelIndex(int levelIndex);

private:
    platform::Ref<platform::Text> _levelText;
};
