#pragma once
#include "platform/core/Component.h"

namespace KeldoGames {

// A place for a further analytics service beside the relay; it does nothing yet.
class MetricsPlatformHandler : public platform::Component {};

}  // namespace KeldoGames
