#pragma once
#include "platform/core/Component.h"

// Chooses what the radar points at: nothing while a figure is in view, else
// the figure nearest to the hole. Looked at a few times a second, not per frame.
class RadarIndicatorTargetChooser : public platform::Component {
public:
    static constexpr float IntervalSeconds = 0.25f;

    void Update() override;
    // One choice now (tests, and the first frame).
    void Choose();

private:
    float _untilNext = 0.0f;
};
