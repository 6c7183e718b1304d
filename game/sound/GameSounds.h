#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class UnderGroundTargetTrigger;

// Turns the game's events into sound: swallows into the player's hole, hole
// upgrades, each power-up firing, the countdown's last seconds, wins, losses
// and every button click. Subscribes at Start, when the hole and the managers are awake.
class GameSounds : public platform::Component {
public:
    static constexpr float MusicVolume = 0.35f;  // under the effects, which carry the play
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Ref<UnderGroundTargetTrigger> _trigger;
    platform::Subscription _swallow;
    platform::Subscription _upgrade;
    platform::Subscription _completed;
    platform::Subscription _failed;
    platform::Subscription _click;
    platform::Subscription _magnet;
    platform::Subscription _balls;
    platform::Subscription _rockets;
    platform::Subscription _lightning;
    int _lastShownSecond = -1;  // the countdown's whole seconds at the last frame
};
