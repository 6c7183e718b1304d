/*
 * Turns the game's events into one record per level outcome. Start hooks handlers onto whichever
 * game singletons exist, a level start zeroes the counters and raises _playing, and the counting
 * handlers act only while that flag is up. LateUpdate meanwhile collects sunken figures. An
 * outcome lowers the flag, copies the counters into the record, stores it if there is a report,
 * and then announces it.
 */
#include "app/bot/PlayRecorder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/LevelManager.h"
#include "game/hole/Helper.h"
#include "game/hole/Hole.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/powerups/BallsCreater.h"
#include "game/powerups/HoleMagnetEffectActivator.h"
#include "game/powerups/LightningsCreater.h"
#include "game/powerups/RocketsCreator.h"
#include "game/targets/HoleTarget.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

using namespace platform;

// A null report also silences the printed lines, whatever printLines says; RecordedEvent is raised
// regardless.
void PlayRecorder::Configure(PlayReport* report, bool printLines) {
    _report = report;
    _printLines = printLines;
}

void PlayRecorder::Start() {
    // The managers live as long as the scene, and so does this recorder; the
    // handles keep a handler from outliving it all the same.
    Ref<PlayRecorder> self(this);
    // The singletons are looked up once, here, so they must exist by this Start; the counters of
    // an absent one stay at 0.
    if (GameManager* game = GameManager::Instance()) {
        game->LevelStartEvent.Subscribe([self](int i) { if (self) self->OnStart(i); });
        game->LevelCompletedEvent.Subscribe([self](int i) { if (self) self->OnOutcome(i, true); });
        game->LevelFailEvent.Subscribe([self](int i) { if (self) self->OnOutcome(i, false); });
    }
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance())
        upgrades->UpgradeEvent.Subscribe([self](HoleUpgradeType, float) { if (self && self->_playing) ++self->_upgrades; });
    // Each power-up's firing, counted while a level is played.
    const auto count = [self](int PlayRecorder::*counter) {
        return [self, counter] {
            if (self && self->_playing) ++(self.Get()->*counter);
        };
    };
    if (auto* magnet = HoleMagnetEffectActivator::Instance()) magnet->FiredEvent.Subscribe(count(&PlayRecorder::_magnets));
    if (auto* balls = BallsCreater::Instance()) balls->FiredEvent.Subscribe(count(&PlayRecorder::_ballWaves));
    if (auto* rockets = RocketsCreator::Instance()) rockets->FiredEvent.Subscribe(count(&PlayRecorder::_rockets));
    if (auto* bolts = LightningsCreater::Instance()) bolts->FiredEvent.Subscribe(count(&PlayRecorder::_lightnings));
    if (Hole* hole = Hole::Instance(); hole && hole->UnderGroundTrigger())
        hole->UnderGroundTrigger()->HoleTargetEnterEvent.Subscribe([self](HoleTarget&) {
            if (self && self->_playing) ++self->_swallowed;
        });
}

void PlayRecorder::OnStart(int) {
    _playing = true;
    _startTime = Time::GetTime();
    _swallowed = 0;
    _upgrades = 0;
    _magnets = _ballWaves = _rockets = _lightnings = 0;
    _belowGround.clear();
}

void PlayRecorder::LateUpdate() {
    HoleTargetsGrid* grid = HoleTargetsGrid::Instance();
    if (!_playing || !grid) return;
    // Whatever put it there: a figure on its feet under the ground is out of
    // the hole's reach for good.
    const float floor = Helper::GetGroundY() - BelowGroundTolerance;
    for (const Ref<HoleTarget>& ref : grid->Targets()) {
        HoleTarget* t = ref.Get();
        if (!t || (t->State() != HoleTargetState::Idle && t->State() != HoleTargetState::Running)) continue;
        // With the ground at 0 the floor is -0.05: a figure at -0.03 is passed over, one at -0.06
        // is collected. Comparing pointers with those already held keeps a figure that stays down
        // from being added again each frame.
        if (t->GetTransform().GetPosition().y >= floor) continue;
        if (std::none_of(_belowGround.begin(), _belowGround.end(), [t](const Ref<HoleTarget>& c) { return c.Get() == t; }))
            _belowGround.emplace_back(t);
    }
}

void PlayRecorder::OnOutcome(int index, bool won) {
    // A second outcome before the next start is dropped, so one play yields at most one record.
    if (!_playing) return;
    _playing = false;
    PlayReport::Level level;
    level.index = index;
    // A new index enters the map at 0, so its first outcome is attempt 1 and a replay's is attempt
    // 2.
    level.attempt = ++_attempts[index];
    if (const LevelManager* levels = LevelManager::Instance(); levels && levels->HasLevelData()) {
        // Its file's name alone: the report is the same wherever the assets are.
        level.name = std::filesystem::path(levels->CurrentLevelData().name).filename().string();
        level.time = levels->CurrentLevelData().time;
    }
    level.won = won;
    level.points = Hole::Instance() ? Hole::Instance()->AccumulatedPoints() : 0;
    level.goal = LevelCompleteDetector::Instance() ? LevelCompleteDetector::Instance()->PointsCountToWin() : 0;
    level.seconds = Time::GetTime() - _startTime;
    level.swallowed = _swallowed;
    level.upgrades = _upgrades;
    level.magnets = _magnets;
    level.ballWaves = _ballWaves;
    level.rockets = _rockets;
    level.lightnings = _lightnings;
    level.belowGround = static_cast<int>(_belowGround.size());
    if (_report) _report->Add(level);
    // Flushing shows each line as its level ends, even when stdout is a buffered pipe.
    if (_report && _printLines) {
        std::printf("%s\n", PlayReport::Line(level).c_str());
        std::fflush(stdout);
    }
    // Comes last so that a subscriber that ends the run finds the level already in the report.
    RecordedEvent.Raise(level);
}
