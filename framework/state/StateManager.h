#pragma once
#include "framework/state/IState.h"
#include "platform/core/Component.h"

namespace KeldoGames {

// Hands its per-moment work to the current IState. The manager does not own
// its states: they must outlive their time as current state (typically members
// of the component that drives them). Until a state is set, every hook is a
// no-op; set the first one from another component's Awake so that Start
// enters it. Start runs once, after every Awake of the scene, so the state is
// entered whichever object the setter sits on, and re-enabling the manager
// does not enter it again.
class StateManager : public platform::Component {
public:
    // Makes `state` current and enters it. The previous state gets no notice.
    void SwitchState(IState& state);
    IState* CurrentState() const { return _currentState; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(platform::Collision& collision) override;

private:
    IState* _currentState = nullptr;
};

}  // namespace KeldoGames
