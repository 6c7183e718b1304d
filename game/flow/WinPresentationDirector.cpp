/*
 * Links the level events to the particle show and the cheer from Start to OnDestroy, reading both
 * pieces only when an event fires, so either may be empty.
 */
#include "game/flow/WinPresentationDirector.h"

#include "game/flow/GameManager.h"
#include "game/flow/WinAnimPlayer.h"
#include "game/flow/WinTextController.h"

void WinPresentationDirector::Configure(WinAnimPlayer* anim, WinTextController* text) {
    _anim = anim;
    _text = text;
}

void WinPresentationDirector::Start() {
    GameManager* game = GameManager::Instance();
    // With no manager at this point nothing is subscribed, and Start does not try again.
    if (!game) return;
    _completed = game->LevelCompletedEvent.Subscribe([this](int) {
        if (_anim) _anim->Play();
        if (_text) _text->ShowText();
    });
    _started = game->LevelStartEvent.Subscribe([this](int) {
        if (_anim) _anim->Stop();
        if (_text) _text->HideText();
    });
    _subscribed = true;
}

void WinPresentationDirector::OnDestroy() {
    if (!_subscribed) return;
    if (GameManager* game = GameManager::Instance()) {
        // Both handlers capture this, so they have to leave the manager before the component is
        // gone.
        game->LevelCompletedEvent.Unsubscribe(_completed);
        game->LevelStartEvent.Unsubscribe(_started);
    }
    _subscribed = false;
}
