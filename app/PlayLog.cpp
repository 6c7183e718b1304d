#include "app/PlayLog.h"

#include <cstdio>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/hole/Hole.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "platform/core/Ref.h"

using namespace platform;

void PlayLog::Start() {
    Ref<PlayLog> self(this);
    if (GameManager* game = GameManager::Instance())
        game->LevelStartEvent.Subscribe([self](int index) {
            if (!self) return;
            self->_swallowed = 0;
            std::printf("gobble: level %d started\n", index + 1);
            std::fflush(stdout);
        });
    if (Hole* hole = Hole::Instance(); hole && hole->UnderGroundTrigger())
        hole->UnderGroundTrigger()->HoleTargetEnterEvent.Subscribe([self](HoleTarget&) {
            if (!self) return;
            std::printf("gobble: swallowed %d\n", ++self->_swallowed);
            std::fflush(stdout);
        });
}

void PlayLog::Update() {
    // The scene is built anew for every level; by its first frame the level is
    // loaded. Told once, the log stops ticking (its events still arrive).
    SetEnabled(false);
    if (LevelManager* levels = LevelManager::Instance()) {
        std::printf("gobble: level %d ready\n", levels->GetCurrentLevel());
        std::fflush(stdout);
    }
}
