#include "platform/services/Haptics.h"

#include <algorithm>

#include "platform/window/GamepadRumble.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

// A phone's vibrator has one strength: a preset is a pattern of pulses and
// pauses (ms), as long as it should feel strong, split where it should feel sharp.
struct Pulses {
    int on, off, again;  // again: a second pulse after `off`, 0 for none
};
constexpr std::array<Pulses, HapticPresetCount> PresetPulses = {{
    {10, 0, 0},    // light: a tick
    {22, 0, 0},    // medium
    {8, 24, 8},    // rigid: a double knock
    {35, 0, 0},    // soft: longer, no edge
}};

Pulses EmphasisPulses(float intensity, float sharpness) {
    const int on = 6 + static_cast<int>(30.0f * intensity + 0.5f);
    if (sharpness < 0.6f) return {on, 0, 0};
    return {(on + 1) / 2, 20, (on + 1) / 2};
}

// Asks the browser's vibrator, where it has one; true if it took the pattern.
bool Vibrate(const Pulses& p) {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({
        if (typeof navigator === 'undefined' || !navigator.vibrate) return 0;
        return navigator.vibrate($2 > 0 ? [$0, $1, $2] : [$0]) ? 1 : 0;
    }, p.on, p.off, p.again) != 0;
#else
    (void)p;
    return false;
#endif
}

void Play(float low, float high, int ms, const Pulses& pulses) {
    State& state = GetState();
    if (!state.enabled) return;
    ++state.counts.played;
    if (GamepadRumble::Play(low, high, ms)) ++state.counts.rumbled;
    if (Vibrate(pulses)) ++state.counts.vibrated;
}

}  // namespace

void Haptics::SetEnabled(bool enabled) { GetState().enabled = enabled; }
bool Haptics::IsEnabled() { return GetState().enabled; }

void Haptics::PlayPreset(HapticPreset preset) {
    const int index = static_cast<int>(preset);
    if (index < 0 || index >= HapticPresetCount) return;
    ++GetState().counts.presets[static_cast<std::size_t>(index)];
    const Rumble& r = PresetRumbles[static_cast<std::size_t>(index)];
    Play(r.low, r.high, r.ms, PresetPulses[static_cast<std::size_t>(index)]);
}

void Haptics::PlayEmphasis(float intensity, float sharpness) {
    ++GetState().counts.emphases;
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    sharpness = std::clamp(sharpness, 0.0f, 1.0f);
    // Sharp emphases lean on the fast motor, dull ones on the slow one.
    Play(intensity * (1.0f - sharpness), intensity * sharpness, 35, EmphasisPulses(intensity, sharpness));
}

const Haptics::Counts& Haptics::GetCounts() { return GetState().counts; }
void Haptics::ResetCounts() { GetState().counts = {}; }

}  // namespace platform
