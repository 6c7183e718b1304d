#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
}

// Colours one race bar: its fill and the two markers at its tip.
class ProgressColorChanger : public platform::Component {
public:
    void SetImages(platform::Image* fill, platform::Image* positionIndicator, platform::Image* secondaryIndicator);
    void SetColor(platform::Color color);

private:
    platform::Ref<platform::Image> _progressFillImage;
    platform::Ref<platform::Image> _progressPositionIndicator;
    platform::Ref<platform::Image> _progressPositionSecondaryIndicator;
};
