#include "platform/services/Haptics.h"

#include <algorithm>

#include "platform/window/GamepadRumble.h"

namespace platform {

namespace {

struct State {
    bool enabled = true;
    Haptics::Counts counts;
};

State& GetState() {
    static State state;
    return state;
}

// Motor strengths (low, high) and length of each preset: light and soft are
// short and gentle, rigid is sharp, medium sits between.
struct Rumble {
    float low, high;
    int ms;
};
constexpr std::array<Rumble, HapticPresetCount> PresetRumbles = {{
    {0.15f, 0.35f, 25},  // light
    {0.45f, 0.55f, 40},  // medium
    {0.20f, 0.90f, 30},  // rigid
    {0.40f, 0.10f, 45},  // soft
}};

void Play(float low, float high, int ms) {
    State& state = GetState();
    if (!state.enabled) return;
    ++state.counts.played;
    if (GamepadRumble::Play(low, high, ms)) ++state.counts.rumbled;
}

}  // namespace

void Haptics::SetEnabled(bool enabled) { GetState().enabled = enabled; }
bool Haptics::IsEnabled() { return GetState().enabled; }

void Haptics::PlayPreset(HapticPreset preset) {
    const int index = static_cast<int>(preset);
    if (index < 0 || index >= HapticPresetCount) return;
    ++GetState().counts.presets[static_cast<std::size_t>(index)];
    const Rumble& r = PresetRumbles[static_cast<std::size_t>(index)];
    Play(r.low, r.high, r.ms);
}

void Haptics::PlayEmphasis(float intensity, float sharpness) {
    ++GetState().counts.emphases;
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    sharpness = std::clamp(sharpness, 0.0f, 1.0f);
    // Sharp emphases lean on the fast motor, dull ones on the slow one.
    Play(intensity * (1.0f - sharpness), intensity * sharpness, 35);
}

const Haptics::Counts& Haptics::GetCounts() { return GetState().counts; }
void Haptics::ResetCounts() { GetState().counts = {}; }

}  // namespace platform
