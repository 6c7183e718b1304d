/*
 * Forwards start, frame and collision calls to whichever state is current.
 */
#include "framework/state/StateManager.h"

namespace KeldoGames {

void StateManager::SwitchState(IState& state) {
    // Set before EnterState, so a state that switches again while entering leaves its successor as
    // the current one.
    _currentState = &state;
    state.EnterState(*this);
}

void StateManager::Start() {
    if (_currentState) _currentState->EnterState(*this);
}

void StateManager::Update() {
    if (_currentState) _currentState->UpdateState(*this);
}

void StateManager::OnCollisionEnter(platform::Collision& collision) {
    if (_currentState) _currentState->OnCollisionEnter(*this, collision);
}

}  // namespace KeldoGames
