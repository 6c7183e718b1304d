#pragma once
#include "platform/core/Component.h"

namespace KeldoGames {

// The game's one door to sound effects: named moments, a swallow streak that
// climbs in pitch, the player's on/off choice kept under "IsSoundOn" (1 on,
// 0 off; absent means on, anything but 1 off) and a temporary mute for pauses. Place one in the
// scene: it applies the stored choice when it wakes.
class SoundManager : public platform::Component {
public:
    static constexpr const char* IsSoundOn = "IsSoundOn";
    // Swallows closer together than this keep a streak going.
    static constexpr float StreakWindow = 0.7f;
    // A streak climbs this many pop notes, then the pitch goes on up a whole
    // tone per swallow, to at most MaxStreakPitch.
    static constexpr int SwallowNotes = 5;
    static constexpr float MaxStreakPitch = 1.5f;
    // The countdown ticks for the last seconds of a level.
    static constexpr int TickSeconds = 5;

    // The effects, by their file names under assets/sounds.
    static constexpr const char* Upgrade = "upgrade";
    static constexpr const char* Magnet = "magnet";
    static constexpr const char* Balls = "balls";
    static constexpr const char* Rockets = "rockets";
    static constexpr const char* Lightning = "lightning";
    static constexpr const char* Tick = "tick";
    static constexpr const char* Win = "win";
    static constexpr const char* Lose = "lose";
    static constexpr const char* Button = "button";
    static const char* SwallowNote(int note);  // "swallow_1" .. "swallow_5"

    // Stores the choice, then applies it.
    static void OnSoundStateChanged(bool isOn);
    // The stored choice (on when never made).
    static bool IsSoundOnStored();
    // Silences everything for a while (a pause) without touching the choice.
    static void SetMuted(bool muted);

    // Named moments.
    static void OnSwallow();
    static void OnUpgrade();
    static void OnMagnetFired();
    static void OnBallsFired();
    static void OnRocketsFired();
    static void OnLightningFired();
    static void OnCountdownTick(int secondsLeft);
    static void OnWin();
    static void OnLose();
    static void OnButton();

    // Swallows in the current streak (0 before the first).
    static int SwallowStreak() { return _streak; }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline int _streak = 0;
    static inline float _lastSwallowTime = 0.0f;
};

}  // namespace KeldoGames
