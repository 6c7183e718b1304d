#pragma once
#include "platform/core/Component.h"

// Silences the engine's log for the rest of the run.
class DebugLogController : public platform::Component {
public:
    void Awake() override;
};
