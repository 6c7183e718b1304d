#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}
class UnderGroundTargetTrigger;

// Pays a coin for every swallowed figure: a coin pops out of the hole and
// flies to the HUD's coin counter, which counts it when it lands. A big
// swallow sends a stream of coins rather than a cloud, each worth what was
// owed when it left. The total is kept in the preference store under "Coins":
// read and shown at start, written with every swallow (coins still on their
// way included) and flushed at every win.
class CoinRewarder : public platform::Component {
public:
    static constexpr float SecondsBetweenCoins = 0.06f;
    static constexpr int MaxCoinsInFlight = 10;
    static constexpr const char* CoinsKey = "Coins";

    // Builds one coin at a world position: an object with a CollectibleHUDCollector.
    using CoinFactory = std::function<platform::GameObject&(const glm::vec3& position)>;
    void Configure(UnderGroundTargetTrigger* trigger, CoinFactory factory);

    // The coins counted on the HUD so far.
    int Coins() const { return _coins; }
    int Owed() const { return _owed; }
    // Everything earned: counted, owed and in flight; what the store keeps.
    int Earned() const;
    // The counter shows `coins`.
    void SetCoins(int coins);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Launch();

    platform::Ref<UnderGroundTargetTrigger> _trigger;
    CoinFactory _factory;
    void Store(bool flush) const;

    platform::Subscription _swallow;
    bool _subscribed = false;
    int _coins = 0;
    int _owed = 0;
    int _inFlight = 0;
    int _inFlightWorth = 0;
    float _untilNext = 0.0f;
};
