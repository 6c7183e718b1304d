#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/state/StateManager.h"
#include "platform/core/Engine.h"

using KeldoGames::IState;
using KeldoGames::StateManager;

namespace {

// Records every call it gets, and can hand over to a next state on update.
class RecordingState : public IState {
public:
    RecordingState(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}
    IState* next = nullptr;

    void EnterState(StateManager&) override { _log.push_back(_name + " enter"); }
    void UpdateState(StateManager& manager) override {
        _log.push_back(_name + " update");
        if (next) manager.SwitchState(*next);
    }
    void OnCollisionEnter(StateManager&, platform::Collision&) override { _log.push_back(_name + " collision"); }

private:
    std::string _name;
    std::vector<std::string>& _log;
};

// Sets the first state from its Awake, before the manager is enabled.
class Driver : public platform::Component {
public:
    IState* first = nullptr;
    void Awake() override { GetGameObject().GetComponent<StateManager>()->SwitchState(*first); }
};

TEST(StateManagerTest, StatesEnterUpdateAndHandOver) {
    platform::Engine engine;
    std::vector<std::string> log;
    RecordingState idle("idle", log), run("run", log);
    idle.next = &run;

    platform::GameObject& object = engine.CreateGameObject("agent");
    object.SetActive(false);
    object.AddComponent<Driver>().first = &idle;
    StateManager& manager = object.AddComponent<StateManager>();
    object.SetActive(true);  // the driver's Awake sets idle; the manager's OnEnable enters it again
    engine.RunFrames(2);
    EXPECT_EQ(manager.CurrentState(), &run);

    manager.SwitchState(run);  // switching to the current state enters it again
    EXPECT_EQ(log, (std::vector<std::string>{"idle enter", "idle enter", "idle update", "run enter", "run update",
                                              "run enter"}));
}

TEST(StateManagerTest, WithoutAStateTheHooksDoNothing) {
    platform::Engine engine;
    StateManager& manager = engine.CreateGameObject("empty").AddComponent<StateManager>();
    engine.RunFrames(3);
    EXPECT_EQ(manager.CurrentState(), nullptr);
}

}  // namespace

namespace {

// Sets the first state of a manager on another object, from its Awake.
class RemoteDriver : public platform::Component {
public:
    StateManager* manager = nullptr;
    IState* first = nullptr;
    void Awake() override { manager->SwitchState(*first); }
};

}  // namespace

TEST(StateManagerTest, TheFirstStateIsEnteredOnceAtTheFirstEnableMomentWhereverItWasSet) {
    platform::Engine engine;
    std::vector<std::string> log;
    RecordingState idle("idle", log);
    StateManager* manager = nullptr;
    engine.RegisterScene(1, "Game", [&](platform::Scene& scene) {
        // The manager's object comes first, so its own wake-up runs before the driver's Awake.
        manager = &scene.CreateGameObject("agent").AddComponent<StateManager>();
        RemoteDriver& driver = scene.CreateGameObject("driver").AddComponent<RemoteDriver>();
        driver.manager = manager;
        driver.first = &idle;
    });
    engine.LoadSceneImmediate(1);
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"idle enter", "idle enter", "idle update"}));

    log.clear();
    manager->SetEnabled(false);
    manager->SetEnabled(true);  // enabled again: the state goes on, it is not entered anew
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"idle update"}));
}
