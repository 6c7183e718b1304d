/*
 * Connects game events to the sound manager: Start subscribes one handler per event and starts the
 * music, and OnDestroy undoes both. The countdown has no event here, so Update polls the level
 * timer and reports each change of the displayed second. A source that does not exist at Start
 * stays silent, since nothing looks for it again.
 */
#include "game/sound/GameSounds.h"

#include <cmath>

#include "framework/services/SoundManager.h"
#include "platform/services/Audio.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelTimer.h"
#include "game/hole/Hole.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/powerups/BallsCreater.h"
#include "game/powerups/HoleMagnetEffectActivator.h"
#include "game/powerups/LightningsCreater.h"
#include "game/powerups/RocketsCreator.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/ui/Button.h"

using KeldoGames::SoundManager;

void GameSounds::Start() {
    // The music loops under the effects for as long as the scene lasts.
    platform::Audio::PlayMusic("music", MusicVolume);
    if (Hole* hole = Hole::Instance()) {
        if (UnderGroundTargetTrigger* trigger = hole->UnderGroundTrigger()) {
            // Remembered so that OnDestroy unsubscribes from this very trigger, without going
            // through the hole again; the handle tests empty if the trigger is gone by then.
            _trigger = trigger;
            _swallow = trigger->HoleTargetEnterEvent.Subscribe([](HoleTarget&) { SoundManager::OnSwallow(); });
        }
    }
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance())
        _upgrade = upgrades->UpgradeEvent.Subscribe([](HoleUpgradeType, float) { SoundManager::OnUpgrade(); });
    if (GameManager* game = GameManager::Instance()) {
        _completed = game->LevelCompletedEvent.Subscribe([](int) { SoundManager::OnWin(); });
        _failed = game->LevelFailEvent.Subscribe([](int) { SoundManager::OnLose(); });
    }
    // The click event is reached through the class, not an instance, so it needs no null test and
    // one subscription covers every button.
    _click = platform::Button::AnyClick().Subscribe([](platform::Button&) { SoundManager::OnButton(); });
    if (auto* magnet = HoleMagnetEffectActivator::Instance())
        _magnet = magnet->FiredEvent.Subscribe([] { SoundManager::OnMagnetFired(); });
    if (auto* balls = BallsCreater::Instance()) _balls = balls->FiredEvent.Subscribe([] { SoundManager::OnBallsFired(); });
    if (auto* rockets = RocketsCreator::Instance())
        _rockets = rockets->FiredEvent.Subscribe([] { SoundManager::OnRocketsFired(); });
    if (auto* lightning = LightningsCreater::Instance())
        _lightning = lightning->FiredEvent.Subscribe([] { SoundManager::OnLightningFired(); });
}

void GameSounds::Update() {
    LevelTimer* timer = LevelTimer::Instance();
    if (!timer || !timer->IsStarted()) {
        // Forgets the last second, so the next countdown starts afresh instead of being compared
        // with the old one.
        _lastShownSecond = -1;
        return;
    }
    // The seconds the countdown shows (it rounds halves to even, as nearbyint does).
    const int shown = static_cast<int>(std::nearbyint(timer->RemainingTime()));
    // The first frame of a countdown only records its second. From 60, the value stays 60 down to
    // 59.5, which rounds to the even 60, and the first tick is 59 just below that. A slow frame
    // that skips seconds reports only the latest, and a rise in the time left is reported as well.
    if (shown != _lastShownSecond && _lastShownSecond != -1) SoundManager::OnCountdownTick(shown);
    _lastShownSecond = shown;
}

// The handlers capture nothing and would go on playing sounds after this component is gone; with
// another GameSounds subscribed to the same source, each event would then be heard twice.
void GameSounds::OnDestroy() {
    platform::Audio::StopMusic();
    if (UnderGroundTargetTrigger* trigger = _trigger.Get()) trigger->HoleTargetEnterEvent.Unsubscribe(_swallow);
    // Each manager is looked up again rather than remembered, because it may have been destroyed
    // first; then there is no event left to unsubscribe from.
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) upgrades->UpgradeEvent.Unsubscribe(_upgrade);
    if (GameManager* game = GameManager::Instance()) {
        game->LevelCompletedEvent.Unsubscribe(_completed);
        game->LevelFailEvent.Unsubscribe(_failed);
    }
    platform::Button::AnyClick().Unsubscribe(_click);
    if (auto* magnet = HoleMagnetEffectActivator::Instance()) magnet->FiredEvent.Unsubscribe(_magnet);
    if (auto* balls = BallsCreater::Instance()) balls->FiredEvent.Unsubscribe(_balls);
    if (auto* rockets = RocketsCreator::Instance()) rockets->FiredEvent.Unsubscribe(_rockets);
    if (auto* lightning = LightningsCreater::Instance()) lightning->FiredEvent.Unsubscribe(_lightning);
}
