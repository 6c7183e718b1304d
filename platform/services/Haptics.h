#pragma once
#include <array>

namespace platform {

// The preset impacts, by the feel they name.
enum class HapticPreset { LightImpact = 0, MediumImpact = 1, RigidImpact = 2, SoftImpact = 3 };
inline constexpr int HapticPresetCount = 4;

// Haptic feedback: one global switch, preset impacts and a transient emphasis
// (intensity and sharpness, each 0..1). Felt as rumble on the first game
// controller that can rumble, and in a browser with a vibrator (Android's) as
// a vibration pattern too; with neither (or headless) nothing is felt. Every
// request is counted, by kind and whether the switch let it through, so tests
// and tools can see what the game asked for.
class Haptics {
public:
    struct Counts {
        std::array<int, HapticPresetCount> presets{};  // requests, by preset
        int emphases = 0;                              // transient requests
        int played = 0;                                // requests made while switched on
        int rumbled = 0;                               // of those, felt on a controller
        int vibrated = 0;                              // of those, taken by a browser's vibrator
    };

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static void PlayPreset(HapticPreset preset);
    static void PlayEmphasis(float intensity, float sharpness);

    static const Counts& GetCounts();
    static void ResetCounts();
};

}  // namespace platform
