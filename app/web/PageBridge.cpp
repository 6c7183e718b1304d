/*
 * Turns the game's level events into flags and acts on them once per frame. The handlers
 * subscribed in Start only record the level and how it ended; Update prints the result and, in a
 * browser build, swaps the countdown, the focus and the playing state with the page.
 */
#include "app/web/PageBridge.h"

#include <cstdio>

#include "game/flow/GameManager.h"
#include "game/flow/LevelTimer.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

using namespace platform;

void PageBridge::Start() {
    // The handlers hold a Ref and test it, as the events may outlive this component.
    Ref<PageBridge> self(this);
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->LevelStartEvent.Subscribe([self](int index) {
        if (!self) return;
        self->_inLevel = true;
        self->_level = index + 1;
    });
    // Told on the next frame, after every listener of the end (the analytics line, the save) ran.
    game->LevelCompletedEvent.Subscribe([self](int) {
        if (self && self->_inLevel) self->_ended = Ended::Won;
    });
    game->LevelFailEvent.Subscribe([self](int) {
        if (self && self->_inLevel) self->_ended = Ended::Failed;
    });
}

void PageBridge::Update() {
    // Clearing _inLevel makes the handlers ignore a second end of the same level.
    if (_ended != Ended::No && _inLevel) {
        _inLevel = false;
        std::printf("gobble: level %d %s\n", _level, _ended == Ended::Won ? "won" : "failed");
        std::fflush(stdout);
    }
    _ended = Ended::No;
#ifdef __EMSCRIPTEN__
    LevelTimer* timer = LevelTimer::Instance();
    // The page reads -1 as the countdown when there is no timer.
    const bool hidden = EM_ASM_INT({
        Module.gobbleCountdown = $0;
        return Module.gobblePageHidden ? 1 : 0;
    }, timer ? static_cast<double>(timer->RemainingTime()) : -1.0) != 0;
    // The page's hiding counts as a focus loss while it lasts; coming back gives the focus back.
    if (hidden) Input::State().hasFocus = false;
    else if (_hidden) Input::State().hasFocus = true;
    _hidden = hidden;
    // A zero time scale counts as paused. The page is called only when the answer changes.
    const bool playing = _inLevel && !hidden && Time::TimeScale() > 0.0f;
    if (playing != _playingTold) {
        _playingTold = playing;
        EM_ASM({ if (Module.gobblePlaying) Module.gobblePlaying(!!$0); }, playing ? 1 : 0);
    }
#endif
}

void PageBridge::OnDestroy() {
#ifdef __EMSCRIPTEN__
    // Update will not run again, so a page still told "playing" is released here.
    if (_playingTold) EM_ASM({ if (Module.gobblePlaying) Module.gobblePlaying(false); });
#endif
}
