/*
 * Turns each swallow into an owed coin, sends owed coins to the HUD one per Update at most, and
 * adds a coin's worth to the shown total when it lands. Worth moves from _owed through
 * _inFlightWorth to _coins, so their sum, Earned, is the same before and after a flight and can be
 * stored at the swallow itself. Configure must come before Start, which subscribes to the trigger
 * it was given.
 */
#include "game/hud/CoinRewarder.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/flow/LevelManager.h"
#include "game/hole/Hole.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/hud/CollectibleHUDCollector.h"
#include "game/hud/ScoreGroupUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"

void CoinRewarder::Configure(UnderGroundTargetTrigger* trigger, CoinFactory factory) {
    _trigger = trigger;
    _factory = std::move(factory);
}

namespace {

// Counts never wrap: a saturated total stays at the top.
int Add(int a, int b) { return b > std::numeric_limits<int>::max() - a ? std::numeric_limits<int>::max() : a + b; }

}  // namespace

void CoinRewarder::Start() {
    // A damaged or hand-edited store may hold a negative total; it counts as none.
    _coins = std::max(0, platform::PlayerPrefs::GetInt(CoinsKey, 0));
    if (UnderGroundTargetTrigger* trigger = _trigger.Get()) {
        _swallow = trigger->HoleTargetEnterEvent.Subscribe([this](HoleTarget&) {
            _owed = Add(_owed, 1);
            Store(false);
        });
        _subscribed = true;
    }
    if (LevelManager* levels = LevelManager::Instance()) {
        // This subscription is not taken back in OnDestroy; the Ref tells the handler whether the
        // component still exists.
        levels->LevelUpEvent.Subscribe([self = platform::Ref<CoinRewarder>(this)](int) {
            if (self) self->Store(true);
        });
    }
    _flyers.reserve(MaxCoinsInFlight);
    SetCoins(_coins);
}

void CoinRewarder::OnDestroy() {
    if (_subscribed)
        if (UnderGroundTargetTrigger* trigger = _trigger.Get()) trigger->HoleTargetEnterEvent.Unsubscribe(_swallow);
    _subscribed = false;
}

int CoinRewarder::Earned() const { return Add(Add(_coins, _owed), _inFlightWorth); }

void CoinRewarder::Store(bool flush) const {
    platform::PlayerPrefs::SetInt(CoinsKey, Earned());
    if (flush) platform::PlayerPrefs::Save();
}

void CoinRewarder::SetCoins(int coins) {
    _coins = coins;
    if (ScoreGroupUIController* group = ScoreGroupUIController::Instance())
        group->SetScoreText(ScoreType::Coin, std::to_string(_coins));
}

void CoinRewarder::Update() {
    // The wait also runs down while nothing is owed, so the first coin after a pause leaves
    // without delay.
    _untilNext -= platform::Time::DeltaTime();
    if (_owed <= 0 || _untilNext > 0.0f || _inFlight >= MaxCoinsInFlight) return;
    _untilNext = SecondsBetweenCoins;
    Launch();
}

void CoinRewarder::Launch() {
    // The coins owed beyond what the stream can show ride on this one.
    const int worth = _inFlight + 1 >= MaxCoinsInFlight ? _owed : 1;
    // With 25 owed and none in flight, nine coins leave worth 1 each; if none has landed by then,
    // the tenth carries the remaining 16.
    _owed -= worth;
    const Hole* hole = Hole::Instance();
    const ScoreGroupUIController* group = ScoreGroupUIController::Instance();
    CollectibleHUDCollector* coin = nullptr;
    std::size_t index = 0;
    // Without a counter to land on a coin would be removed unannounced: count it at once.
    if (hole && _factory && group && group->GetScoreTransform(ScoreType::Coin))
        coin = SendFlyer(hole->GetTransform().GetPosition() + glm::vec3(0, 0.6f, 0), index);
    if (!coin) {
        SetCoins(Add(_coins, worth));
        return;
    }
    // Booked before Collect, because Arrived takes the same worth off these counts.
    ++_inFlight;
    _inFlightWorth = Add(_inFlightWorth, worth);
    _flyers[index].worth = worth;
    _flyers[index].flying = true;
    coin->Collect();
}

CollectibleHUDCollector* CoinRewarder::SendFlyer(const glm::vec3& position, std::size_t& index) {
    // An index equal to the size means a new slot at the end; the loop lowers it when it finds a
    // slot to reuse.
    index = _flyers.size();
    for (std::size_t i = 0; i < _flyers.size(); ++i) {
        Flyer& flyer = _flyers[i];
        if (flyer.flying) continue;
        CollectibleHUDCollector* coin = flyer.coin.Get();
        if (!coin) {
            index = i;  // its coin went with the scene: a new one takes its place
            break;
        }
        // The last flight left the coin under the camera and at its end scale, so parent, place,
        // rotation and scale are all set again before it is switched on.
        platform::Transform& t = coin->GetTransform();
        t.SetParent(nullptr, false);
        t.SetPosition(position);
        t.SetRotation(flyer.rotation);
        t.SetLocalScale(flyer.scale);
        coin->GetGameObject().SetActive(true);
        index = i;
        return coin;
    }
    platform::GameObject& made = _factory(position);
    CollectibleHUDCollector* coin = made.GetComponent<CollectibleHUDCollector>();
    if (!coin) return nullptr;
    coin->SetKeptOnArrival(true);
    Flyer fresh;
    fresh.coin = coin;
    fresh.rotation = made.GetTransform().GetRotation();
    fresh.scale = made.GetTransform().GetLocalScale();
    if (index == _flyers.size()) {
        _flyers.push_back(fresh);
    } else {
        _flyers[index] = fresh;
    }
    // Subscribed once for each coin built, not for each flight: a second handler would count a
    // landing twice. It holds the index because a slot keeps its place, while push_back may move
    // the Flyer itself.
    coin->CollectedFinishedEvent.Subscribe([this, index] { Arrived(index); });
    return coin;
}

void CoinRewarder::Arrived(std::size_t index) {
    Flyer& flyer = _flyers[index];
    flyer.flying = false;
    --_inFlight;
    _inFlightWorth -= flyer.worth;
    SetCoins(Add(_coins, flyer.worth));
}
