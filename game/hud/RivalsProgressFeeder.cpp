/*
 * Simulates the rivals' race. The level start event leads to Begin, which draws a rate for each
 * rival; during play Update hands the frame time to Advance, which gathers whole steps and passes
 * them to Step, where progress grows and is sent to the bars. _progress and _rate share one index
 * per rival.
 */
#include "game/hud/RivalsProgressFeeder.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/flow/LevelTimer.h"
#include "game/hud/BotProgressGroupValueSetter.h"
#include "platform/core/Time.h"

void RivalsProgressFeeder::Start() {
    if (GameManager* game = GameManager::Instance()) {
        // Raised after the countdown was reset, so it reads the level's full time.
        _levelStart = game->LevelStartEvent.Subscribe([this](int) {
            const LevelTimer* timer = LevelTimer::Instance();
            Begin(timer ? timer->RemainingTime() : 60.0f);
        });
        _subscribed = true;
    }
}

void RivalsProgressFeeder::OnDestroy() {
    if (!_subscribed) return;
    if (GameManager* game = GameManager::Instance()) game->LevelStartEvent.Unsubscribe(_levelStart);
    _subscribed = false;
}

void RivalsProgressFeeder::Begin(float levelSeconds) {
    BotProgressGroupValueSetter* bots = BotProgressGroupValueSetter::Instance();
    const int count = bots ? bots->BotCount() : 0;
    // At least one second, so a zero countdown does not end in a division by zero.
    const float seconds = std::max(levelSeconds, 1.0f);
    _progress.assign(static_cast<std::size_t>(count), 0.0f);
    _rate.clear();
    // For 60 seconds a share of 0.55 gives 1/33, about 0.030 per second; a share of 1.35 gives
    // 1/81, which at an even pace reaches about 0.74 by the end.
    for (int i = 0; i < count; ++i) _rate.push_back(1.0f / (seconds * _settings.finishShare.RandomValueInRange()));
    _untilStep = _settings.stepSeconds;
    if (bots) bots->Reset();
    // Zero seconds move nobody and draw no jitter; the call only writes the starting values to the
    // bars without a slide.
    Step(0.0f, false);
}

void RivalsProgressFeeder::Advance(float dt) {
    if (_progress.empty() || dt <= 0.0f) return;
    _untilStep -= dt;
    // A long frame takes every step it owes, the bars slide once to the result.
    float owed = 0.0f;
    // With steps of 0.4, 0.1 left and a frame of 1.0, the timer falls to -0.9; three steps make
    // 1.2 owed and leave 0.3. The loop needs a stepSeconds above 0 to end.
    while (_untilStep <= 0.0f) {
        owed += _settings.stepSeconds;
        _untilStep += _settings.stepSeconds;
    }
    if (owed > 0.0f) Step(owed, true);
}

void RivalsProgressFeeder::Step(float seconds, bool animated) {
    BotProgressGroupValueSetter* bots = BotProgressGroupValueSetter::Instance();
    for (std::size_t i = 0; i < _progress.size(); ++i) {
        const float jitter = seconds > 0.0f ? _settings.stepJitter.RandomValueInRange() : 0.0f;
        _progress[i] = std::min(_progress[i] + _rate[i] * seconds * jitter, _settings.maxProgress);
        // The bar count may differ from the one Begin saw, and SetProgress throws for an index
        // outside its list.
        if (bots && static_cast<int>(i) < bots->BotCount()) bots->SetProgress(static_cast<int>(i), _progress[i], animated);
    }
}

void RivalsProgressFeeder::Update() {
    const GameManager* game = GameManager::Instance();
    if (game && game->IsGameStarted()) Advance(platform::Time::DeltaTime());
}
