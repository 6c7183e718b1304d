/*
 * Answers clock queries from the last bound FrameClock, or from a private fallback while none is
 * bound. Each call looks the clock up again, so a rebind takes effect at once. Inside a fixed step
 * DeltaTime() and GetTime() switch to the physics values, while the unscaled readings do not.
 */
#include "platform/core/Time.h"

#include <stdexcept>

namespace platform {

namespace {
FrameClock* g_clock = nullptr;
FrameClock g_fallback;  // before any engine exists: a clock at zero
}  // namespace

void Time::Bind(FrameClock* clock) { g_clock = clock; }
FrameClock& Time::Clock() { return g_clock ? *g_clock : g_fallback; }

int Time::FrameCount() { return Clock().frameCount; }
float Time::DeltaTime() { return Clock().inFixedStep ? Clock().fixedDeltaTime : Clock().deltaTime; }
float Time::UnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::GetTime() { return Clock().inFixedStep ? Clock().fixedTime : Clock().time; }
float Time::UnscaledTime() { return Clock().unscaledTime; }
float Time::FixedTime() { return Clock().fixedTime; }
float Time::FixedDeltaTime() { return Clock().fixedDeltaTime; }
// Zero, negative and NaN values are ignored and the previous step stays.
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) Clock().fixedDeltaTime = seconds;
}
float Time::TimeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) { Clock().timeScale = scale < 0.0f ? 0.0f : scale; }
int Time::TargetFrameRate() { return Clock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Clock().targetFrameRate = fps; }
double Time::RealtimeSinceStartup() { return Clock().realtimeSinceStartup; }

}  // namespace platform
