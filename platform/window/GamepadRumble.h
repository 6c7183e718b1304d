#pragma once

namespace platform {

// Rumble on the first game controller that can rumble, for haptic feedback on
// desktop. Without a window backend or a controller nothing is felt, and Play
// says so by returning false.
class GamepadRumble {
public:
    // Strengths 0..1 for the low- and high-frequency motors.
    static bool Play(float lowFrequency, float highFrequency, int durationMs);
    static bool IsAvailable();
};

}  // namespace platform
