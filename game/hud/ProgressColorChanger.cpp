/*
 * Writes one colour to up to three images of a bar, skipping those that are null.
 */
#include "game/hud/ProgressColorChanger.h"

#include "platform/ui/Image.h"

void ProgressColorChanger::SetImages(platform::Image* fill, platform::Image* positionIndicator,
                                     platform::Image* secondaryIndicator) {
    _progressFillImage = fill;
    _progressPositionIndicator = positionIndicator;
    _progressPositionSecondaryIndicator = secondaryIndicator;
}

// The colour is not stored, so images set afterwards keep their own until the next call.
void ProgressColorChanger::SetColor(platform::Color color) {
    for (auto* image : {_progressFillImage.Get(), _progressPositionIndicator.Get(), _progressPositionSecondaryIndicator.Get()})
        if (image) image->color = color;
}
