#pragma once
#include "platform/core/Scene.h"

// Adds the analytics object to the game scene: the relay over the game
// controller's level events and the screen controller's tutorial events, the
// publisher's handler, the three idle handlers and the retention days. Build
// it before the game controller, so the tutorial shown at launch is reported.
void BuildAnalytics(platform::Scene& scene);
