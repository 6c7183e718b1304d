#pragma once
#include <cstdint>

namespace platform {

// The engine's clocks for the current frame. Written only by the Engine.
struct FrameClock {
    int frameCount = 0;                 // frames since application start; 1 in the first frame
    float deltaTime = 0.0f;             // scaled frame duration
    float unscaledDeltaTime = 0.0f;
    float time = 0.0f;                  // scaled time at the start of this frame
    float unscaledTime = 0.0f;
    float fixedTime = 0.0f;             // scaled time of the last physics step
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the game clock will see
    int targetFrameRate = -1;           // -1: as fast as the display allows
    bool inFixedStep = false;           // inside FixedUpdate / physics callbacks
    std::uint64_t fixedStepsCompleted = 0;
    double realtimeSinceStartup = 0.0;
};

// Read access to the current engine's clocks. Inside a physics step GetTime()
// is the physics clock and DeltaTime() the physics step, as engines do.
class Time {
public:
    static int FrameCount();
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GetTime();
    static float UnscaledTime();
    static float FixedTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are treated as 0
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static double RealtimeSinceStartup();

    // The engine points this at its clock.
    static void Bind(FrameClock* clock);
    static FrameClock& Clock();
};

}  // namespace platform
