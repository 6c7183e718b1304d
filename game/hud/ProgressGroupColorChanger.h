#pragma once
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ProgressColorChanger;

// Gives each bar of the race group its colour, in the bars' order, at
// creation. Bars beyond the colour list keep the colours they were built with.
class ProgressGroupColorChanger : public platform::Component {
public:
    void SetColors(std::vector<platform::Color> colors) { _colors = std::move(colors); }

    void Awake() override;

private:
    std::vector<platform::Color> _colors;
    std::vector<platform::Ref<ProgressColorChanger>> _progressColorChangers;
};
