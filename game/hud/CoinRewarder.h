#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}
class CollectibleHUDCollector;
class UnderGroundTargetTrigger;

// Pays a coin for every swallowed figure: a coin pops out of the hole and
// flies to the HUD's coin counter, which counts it when it lands (and is
// kept, switched off, for a later coin: the factory builds the first few). A big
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
    // A coin the factory built, sent again and again.
    struct Flyer {
        platform::Ref<CollectibleHUDCollector> coin;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // as the factory made it
        glm::vec3 scale{1.0f};
        int worth = 0;
        bool flying = false;
    };

    void Launch();
    // A resting coin placed at `position` as the factory places a new one,
    // else a new one; nullptr when the factory's object is no coin.
    CollectibleHUDCollector* SendFlyer(const glm::vec3& position, std::size_t& index);
    void Arrived(std::size_t index);

    platform::Ref<UnderGroundTargetTrigger> _trigger;
    CoinFactory _factory;
    void Store(bool flush) const;

    std::vector<Flyer> _flyers;
    platform::Subscription _swallow;
    bool _subscribed = false;
    int _coins = 0;
    int _owed = 0;
    int _inFlight = 0;
    int _inFlightWorth = 0;
    float _untilNext = 0.0f;
};
