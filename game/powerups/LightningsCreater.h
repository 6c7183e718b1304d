#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/utilities/Singleton.h"
#include "game/powerups/WaitForTimeStopHandler.h"
#include "game/powerups/WaitForTimeWithStopHandler.h"
#include "game/upgrades/HoleUpgradeType.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/physics/RaycastHit.h"

// Strikes a random visible ground spot at LightningFrequency strikes per
// second of play, once the first LightningFrequency upgrade is made: a main
// bolt from the sky, a ground flash, and a branch bolt to every visible,
// uncollected target in LightningRadius, which is shocked. A lightning
// upgrade ends the current cooldown, so the next strike comes at once.
//
// It does not register itself: Instance() finds it in the scene.
class HoleTarget;
class Lightning;

class LightningsCreater : public KeldoGames::Singleton<LightningsCreater> {
public:
    static constexpr float BoltLifetime = 1.0f;
    // Where the main bolt starts, from the struck spot.
    static constexpr glm::vec3 SkyOffset{30.0f, 20.0f, 30.0f};

    // Raised at each strike (sound, play report).
    platform::Event<> FiredEvent;

    struct Wiring {
        platform::Prefab lightningTemplate;           // carries a Lightning
        platform::Prefab lightningParticleForGround;  // plays by itself when made
        float mainLightningWidth = 0.5f;
        float otherLightningsWidth = 0.2f;
    };
    // Set before the first enable.
    void Configure(Wiring wiring) { _wiring = std::move(wiring); }

    // 1 until the first cooldown starts, then that cooldown's share left.
    float RemainedTime01() const;
    // True once the first LightningFrequency upgrade is made.
    bool IsUnlocked() const;
    // Strikes since creation, and targets shocked by them (branch bolts).
    int StrikeCount() const { return _strikeCount; }
    int BranchCount() const { return _branchCount; }

    void Start() override;

protected:
    // Subscribes to the upgrades only; see the class comment.
    void Awake() override;
    void OnDestroySpecific() override;

private:
    platform::Routine Cycle();
    void OnUpgrade(HoleUpgradeType type, float value);
    void CreateLightning();

    Wiring _wiring;
    std::shared_ptr<WaitForTimeStopHandler> _waitForTimeStopHandler;
    std::unique_ptr<WaitForTimeWithStopHandler> _waitForTimeWithStopHandler;
    platform::Subscription _upgradeSubscription;
    int _strikeCount = 0;
    int _branchCount = 0;
    // A strike's lists, kept for their room.
    std::vector<platform::RaycastHit> _hits;
    std::vector<HoleTarget*> _shocked;
    // Every bolt built so far: one that has switched itself off is shown
    // again by a later strike instead of a new one being built.
    std::vector<platform::Ref<Lightning>> _bolts;
};
