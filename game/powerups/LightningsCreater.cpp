/*
 * Runs the strike cycle as one endless routine: wait for play and the unlock, sit out a cooldown,
 * strike, repeat. Upgrade events reach the routine through a shared stop handler, which OnUpgrade
 * triggers and the running cooldown holds. Each strike draws its bolts from a growing pool, where
 * a bolt that has switched itself off counts as free. The hit and shocked lists are members reused
 * from strike to strike, so their contents mean nothing between strikes.
 */
#include "game/powerups/LightningsCreater.h"

#include <algorithm>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/hole/Helper.h"
#include "game/powerups/Lightning.h"
#include "game/powerups/PowerUpTargets.h"
#include "game/powerups/WaitForCondition.h"
#include "game/targets/HoleTarget.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace {
// A missing GameManager counts as not started, so the cycle waits instead of failing.
bool IsGameStarted() {
    const GameManager* game = GameManager::Instance();
    return game && game->IsGameStarted();
}
// Layer 8 of the project: standing targets.
constexpr std::uint32_t StrikeLayerMask = 256;
}  // namespace

void LightningsCreater::Awake() {
    // No registration: the accessor finds this creator in the scene.
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) {
        _upgradeSubscription =
            upgrades->UpgradeEvent.Subscribe([this](HoleUpgradeType type, float value) { OnUpgrade(type, value); });
    }
}

void LightningsCreater::OnDestroySpecific() {
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) upgrades->UpgradeEvent.Unsubscribe(_upgradeSubscription);
}

void LightningsCreater::Start() { StartRoutine(Cycle()); }

float LightningsCreater::RemainedTime01() const {
    return _waitForTimeWithStopHandler ? _waitForTimeWithStopHandler->RemainedTime01() : 1.0f;
}

bool LightningsCreater::IsUnlocked() const {
    const HoleUpgrades* upgrades = HoleUpgrades::Instance();
    return upgrades && upgrades->GetLevel(HoleUpgradeType::LightningFrequency) > 0;
}

platform::Routine LightningsCreater::Cycle() {
    for (;;) {
        // A fresh handler each round, made before the waits: an upgrade taken while the routine
        // still waits for the unlock already stops the handler that the coming cooldown will use.
        // A stop from the previous round does not carry over.
        _waitForTimeStopHandler = std::make_shared<WaitForTimeStopHandler>();
        if (!IsGameStarted()) co_await WaitForCondition(IsGameStarted);
        if (!IsUnlocked()) co_await WaitForCondition([this] { return IsUnlocked(); });
        // Read anew each round, so a frequency upgrade shapes the next cooldown. The value is
        // strikes per second: 0.25 gives a wait of 1 / 0.25 = 4 seconds.
        const float rate = HoleUpgrades::Instance()->GetValue(HoleUpgradeType::LightningFrequency);
        _waitForTimeWithStopHandler = std::make_unique<WaitForTimeWithStopHandler>(1.0f / rate, _waitForTimeStopHandler);
        co_await *_waitForTimeWithStopHandler;
        // Play may have ended during the cooldown; the strike is then held until it runs again.
        if (!IsGameStarted()) co_await WaitForCondition(IsGameStarted);
        CreateLightning();
    }
}

void LightningsCreater::OnUpgrade(HoleUpgradeType type, float) {
    // The radius counts too, so a wider strike is seen at once and not after the rest of the
    // cooldown.
    const bool lightningUpgrade =
        type == HoleUpgradeType::LightningRadius || type == HoleUpgradeType::LightningFrequency;
    if (lightningUpgrade && _waitForTimeStopHandler) _waitForTimeStopHandler->Stop();
}

void LightningsCreater::CreateLightning() {
    const glm::vec3 spot = Helper::GetVisibleRandomPositionOnGround();
    auto bolt = [this](const glm::vec3& from, const glm::vec3& to, float width) {
        if (!_wiring.lightningTemplate) return;
        Lightning* lightning = nullptr;
        // Takes the first bolt that is switched off. Bolts still showing are passed over, so the
        // pool grows to the largest number lit at one time.
        for (const platform::Ref<Lightning>& kept : _bolts)
            if (kept && !kept->GetGameObject().IsActiveSelf()) {
                lightning = kept.Get();
                break;
            }
        if (lightning) {
            lightning->GetGameObject().SetActive(true);
        } else {
            platform::GameObject& object = platform::Instantiate(_wiring.lightningTemplate);
            lightning = object.GetComponent<Lightning>();
            if (!lightning) {
                // A copy without a Lightning cannot switch itself off, so it is destroyed after
                // the same lifetime and stays out of the pool.
                platform::Destroy(object, BoltLifetime);
                return;
            }
            _bolts.emplace_back(lightning);
        }
        lightning->Init(from, to, width);
        lightning->SwitchOffAfter(BoltLifetime);
    };

    bolt(spot + SkyOffset, spot, _wiring.mainLightningWidth);
    if (_wiring.lightningParticleForGround) {
        platform::GameObject& flash = platform::Instantiate(_wiring.lightningParticleForGround);
        flash.GetTransform().SetPosition(spot + glm::vec3(0.0f, 0.01f, 0.0f));
        platform::Destroy(flash, BoltLifetime);
    }
    ++_strikeCount;
    FiredEvent.Raise();

    const HoleUpgrades* upgrades = HoleUpgrades::Instance();
    const float radius = upgrades ? upgrades->GetValue(HoleUpgradeType::LightningRadius) : 0.0f;
    // Without a radius the strike still counts and has raised its event; it just has no branches.
    if (radius <= 0.0f) return;
    std::vector<platform::RaycastHit>& hits = _hits;
    // The sphere starts at the spot and is swept upward by its own radius: with radius 2 its
    // centre rises 2 and its top reaches 4 above the ground.
    platform::Physics::SphereCastAll(hits, spot, radius, glm::vec3(0.0f, 1.0f, 0.0f), radius, StrikeLayerMask);
    std::vector<HoleTarget*>& shocked = _shocked;
    shocked.clear();
    for (const platform::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        HoleTarget* target = PowerUpTargets::Of(*hit.collider);
        // A target with several colliders can turn up in several hits; the list gives it one
        // branch and one shock per strike.
        if (!target || std::find(shocked.begin(), shocked.end(), target) != shocked.end()) continue;
        if (!target->IsVisible() || target->IsCollected()) continue;
        bolt(spot, target->CenterPosition(), _wiring.otherLightningsWidth);
        shocked.push_back(target);
        ++_branchCount;
        target->GetIntoShockByLightning();
    }
}
