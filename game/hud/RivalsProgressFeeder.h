#pragma once
#include <vector>

#include "framework/utilities/FloatRange.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

// Drives the race group's rival bars during play through
// BotProgressGroupValueSetter. Each rival gets its own pace when a level
// starts (the share of the level's countdown it would need to finish) and
// moves in small steps of uneven length, all drawn from the game's seeded
// generator: some levels a rival runs away, some the race stays close, and a
// slow start by the player can cost the lead. A rival stops short of the
// finish, so the player's own goal always decides the level.
class RivalsProgressFeeder : public platform::Component {
public:
    struct Settings {
        KeldoGames::FloatRange finishShare{0.55f, 1.35f};  // of the level's countdown
        float stepSeconds = 0.4f;                           // between two slides of a bar
        KeldoGames::FloatRange stepJitter{0.2f, 1.8f};      // times an even step
        float maxProgress = 0.98f;
    };

    void Configure(const Settings& settings) { _settings = settings; }

    // A new race of `levelSeconds`: every rival back to 0 with a fresh pace.
    void Begin(float levelSeconds);
    // Moves the rivals on by `dt` seconds of play.
    void Advance(float dt);
    float Progress(int rival) const { return _progress.at(static_cast<std::size_t>(rival)); }
    int RivalCount() const { return static_cast<int>(_progress.size()); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Step(float seconds, bool animated);

    Settings _settings;
    std::vector<float> _progress;
    std::vector<float> _rate;  // progress per second
    float _untilStep = 0.0f;
    platform::Subscription _levelStart;
    bool _subscribed = false;
};
