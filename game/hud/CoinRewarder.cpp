/*
 * Turns swallow events into coins at a limited rate. An event only raises _owed; Update launches
 * at most one coin a frame, Launch moves that coin's worth out of _owed, and the landing handler
 * adds it to _coins and the counter. Configure has to run before Start, which subscribes to the
 * trigger.
 */
#include "game/hud/CoinRewarder.h"

#include <algorithm>
#include <string>

#include "game/hole/Hole.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/hud/CollectibleHUDCollector.h"
#include "game/hud/ScoreGroupUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void CoinRewarder::Configure(UnderGroundTargetTrigger* trigger, CoinFactory factory) {
    _trigger = trigger;
    _factory = std::move(factory);
}

void CoinRewarder::Start() {
    if (UnderGroundTargetTrigger* trigger = _trigger.Get()) {
        _swallow = trigger->HoleTargetEnterEvent.Subscribe([this](HoleTarget&) { ++_owed; });
        _subscribed = true;
    }
    SetCoins(_coins);
}

void CoinRewarder::OnDestroy() {
    // The handler captures this, so it must be off the trigger before the component goes.
    if (_subscribed)
        if (UnderGroundTargetTrigger* trigger = _trigger.Get()) trigger->HoleTargetEnterEvent.Unsubscribe(_swallow);
    _subscribed = false;
}

void CoinRewarder::SetCoins(int coins) {
    _coins = coins;
    if (ScoreGroupUIController* group = ScoreGroupUIController::Instance())
        group->SetScoreText(ScoreType::Coin, std::to_string(_coins));
}

void CoinRewarder::Update() {
    _untilNext -= platform::Time::DeltaTime();
    // The timer keeps falling below zero while nothing is owed, so the first coin after a pause
    // leaves without a wait.
    if (_owed <= 0 || _untilNext > 0.0f || _inFlight >= MaxCoinsInFlight) return;
    _untilNext = SecondsBetweenCoins;
    Launch();
}

void CoinRewarder::Launch() {
    // The coins owed beyond what the stream can show ride on this one.
    const int worth = _inFlight + 1 >= MaxCoinsInFlight ? _owed : 1;
    // With 9 coins in flight and 7 owed this is the tenth coin and takes all 7; with 8 in flight
    // it takes 1.
    _owed -= worth;
    const Hole* hole = Hole::Instance();
    const ScoreGroupUIController* group = ScoreGroupUIController::Instance();
    CollectibleHUDCollector* coin = nullptr;
    // Without a counter to land on a coin would be removed unannounced: count it at once.
    if (hole && _factory && group && group->GetScoreTransform(ScoreType::Coin))
        coin = _factory(hole->GetTransform().GetPosition() + glm::vec3(0, 0.6f, 0)).GetComponent<CollectibleHUDCollector>();
    if (!coin) {
        SetCoins(_coins + worth);
        return;
    }
    ++_inFlight;
    // The worth is captured by value because _owed goes on changing during the flight.
    coin->CollectedFinishedEvent.Subscribe([this, worth] {
        --_inFlight;
        SetCoins(_coins + worth);
    });
    coin->Collect();
}
