/*
 * Turns the platform log off when the component awakes.
 */
#include "game/flow/DebugLogController.h"

#include "platform/core/Log.h"

void DebugLogController::Awake() { platform::Log::SetEnabled(false); }
