/*
 * Maps game moments to sound names, volumes and pitches and hands them to Audio. The streak and
 * its last time are static, so the moments can be reported without an instance. The component
 * itself only applies the stored choice on waking and clears the streak when destroyed.
 */
#include "framework/services/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Audio.h"

namespace KeldoGames {

using platform::Audio;

// Out-of-range notes are clamped: 0 gives "swallow_1", and a ninth swallow still gives
// "swallow_5".
const char* SoundManager::SwallowNote(int note) {
    static constexpr const char* Notes[SwallowNotes] = {"swallow_1", "swallow_2", "swallow_3", "swallow_4",
                                                        "swallow_5"};
    return Notes[std::clamp(note, 1, SwallowNotes) - 1];
}

void SoundManager::OnSoundStateChanged(bool isOn) {
    platform::PlayerPrefs::SetInt(IsSoundOn, isOn ? 1 : 0);
    Audio::SetEnabled(isOn);
}

bool SoundManager::IsSoundOnStored() { return platform::PlayerPrefs::GetInt(IsSoundOn, 1) == 1; }

void SoundManager::SetMuted(bool muted) { Audio::SetMuted(muted); }

void SoundManager::OnSwallow() {
    const float now = platform::Time::GetTime();
    // With a streak of 0 the last time is ignored, so a stale value from an earlier scene cannot
    // continue a streak. A gap equal to the window still counts.
    _streak = (_streak > 0 && now - _lastSwallowTime <= StreakWindow) ? _streak + 1 : 1;
    _lastSwallowTime = now;
    const int beyond = std::max(0, _streak - SwallowNotes);
    // Two semitones for each swallow past the fifth: a streak of 6 gives 2^(2/12), about 1.12, and
    // 8 gives about 1.41; 9 would give 1.59 and is held at 1.5.
    const float pitch = std::min(MaxStreakPitch, std::pow(2.0f, 2.0f * static_cast<float>(beyond) / 12.0f));
    Audio::Play(SwallowNote(_streak), 0.7f, pitch);
}

void SoundManager::OnUpgrade() { Audio::Play(Upgrade, 0.9f); }
void SoundManager::OnMagnetFired() { Audio::Play(Magnet, 0.8f); }
void SoundManager::OnBallsFired() { Audio::Play(Balls, 0.8f); }
void SoundManager::OnRocketsFired() { Audio::Play(Rockets, 0.8f); }
void SoundManager::OnLightningFired() { Audio::Play(Lightning, 0.8f); }

void SoundManager::OnCountdownTick(int secondsLeft) {
    // Values outside 1..5 are silent, so a caller may report the whole countdown.
    if (secondsLeft < 1 || secondsLeft > TickSeconds) return;
    // The last second knocks a little higher, to say "now".
    Audio::Play(Tick, 0.8f, secondsLeft == 1 ? 1.25f : 1.0f);
}

void SoundManager::OnWin() { Audio::Play(Win); }
void SoundManager::OnLose() { Audio::Play(Lose); }
void SoundManager::OnButton() { Audio::Play(Button, 0.6f); }

void SoundManager::Awake() { Audio::SetEnabled(IsSoundOnStored()); }

// The streak is program-wide: a new scene starts without one.
void SoundManager::OnDestroy() { _streak = 0; }

}  // namespace KeldoGames
