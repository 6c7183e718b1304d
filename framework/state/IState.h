#pragma once

namespace platform {
struct Collision;
}

namespace KeldoGames {

class StateManager;

// One exchangeable behaviour of a StateManager. Each call receives the manager,
// so a state switches to the next one with manager.SwitchState(next).
class IState {
public:
    virtual ~IState() = default;
    // The state became current (also when switched to while already current).
    virtual void EnterState(StateManager& manager) = 0;
    // Once per frame while current.
    virtual void UpdateState(StateManager& manager) = 0;
    // The manager's object started touching another collider.
    virtual void OnCollisionEnter(StateManager& manager, platform::Collision& collision) = 0;
};

}  // namespace KeldoGames
