/*
 * A component type that is its own singleton is looked up through Instance while objects are
 * created, switched off and destroyed. The first manager created is the instance, and a later one
 * takes over only after the first is gone. Engines are local to the tests, so a test builds its
 * own managers and runs frames where a destruction has to take effect.
 */
#include <gtest/gtest.h>

#include "framework/utilities/Singleton.h"

using namespace platform;

namespace {

class Manager : public KeldoGames::Singleton<Manager> {
public:
    int destroyedSpecific = 0;

protected:
    // Counts through the pointer because a test needs the number after the component itself has
    // been destroyed. Such a test redirects counter to a local variable; by default it points to
    // the object's own member.
    void OnDestroySpecific() override { ++*counter; }

public:
    int* counter = &destroyedSpecific;
};

// Looks the manager up from its own Awake, which may run before the manager's.
class EarlyCaller : public Component {
public:
    Manager* seen = nullptr;
    void Awake() override { seen = Manager::Instance(); }
};

}  // namespace

// A duplicate is neither destroyed nor disabled: after a frame the second manager is still active
// and enabled, but Instance keeps returning the first.
TEST(SingletonTest, FirstRegisteredStaysTheInstanceAndDuplicatesAreLeftAlone) {
    Engine engine;
    Manager& first = engine.CreateGameObject("first").AddComponent<Manager>();
    GameObject& secondObject = engine.CreateGameObject("second");
    Manager& second = secondObject.AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
    engine.RunFrame();
    EXPECT_TRUE(secondObject.IsActiveInHierarchy());
    EXPECT_TRUE(second.IsEnabled());
    EXPECT_EQ(Manager::Instance(), &first);
}

TEST(SingletonTest, AfterDestructionTheNextLookupFindsAnotherOrNothing) {
    Engine engine;
    int destroyed = 0;
    Manager& first = engine.CreateGameObject("first").AddComponent<Manager>();
    first.counter = &destroyed;
    Manager& second = engine.CreateGameObject("second").AddComponent<Manager>();
    second.counter = &destroyed;
    Destroy(first.GetGameObject());
    // Runs a frame after Destroy so that the removal is complete before the lookup.
    engine.RunFrame();
    EXPECT_EQ(destroyed, 1);  // the destruction hook reached OnDestroySpecific
    EXPECT_EQ(Manager::Instance(), &second);
    Destroy(second.GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(SingletonTest, LookupFromAnEarlierAwakeFindsTheComponentThroughTheSceneSearch) {
    Engine engine;
    EarlyCaller* caller = nullptr;
    Manager* manager = nullptr;
    engine.RegisterScene(1, "Game", [&](Scene& scene) {
        // The caller is created before the manager, so its Awake is the early lookup under test.
        // Both pointers are null until this builder has run.
        caller = &scene.CreateGameObject("caller").AddComponent<EarlyCaller>();
        manager = &scene.CreateGameObject("manager").AddComponent<Manager>();
    });
    engine.LoadSceneImmediate(1);
    EXPECT_EQ(caller->seen, manager);
    // Loading has not started the manager yet, so the lookup cannot depend on its Start.
    EXPECT_FALSE(manager->HasStarted());
}

TEST(SingletonTest, SetActiveSwitchesTheInstanceObject) {
    Engine engine;
    Manager& m = engine.CreateGameObject("m").AddComponent<Manager>();
    // A static call: it reaches the object through the registered instance, and the lookup still
    // works afterwards, which is what allows switching it on again.
    Manager::SetActive(false);
    EXPECT_FALSE(m.GetGameObject().IsActiveSelf());
    // An inactive instance stays registered: it is still alive.
    EXPECT_EQ(Manager::Instance(), &m);
    Manager::SetActive(true);
    EXPECT_TRUE(m.GetGameObject().IsActiveInHierarchy());
}

// Registered at creation, not at first lookup: the scene search skips
// inactive objects, so only the registration finds a manager switched off early.
TEST(SingletonTest, AManagerDeactivatedBeforeItsFirstLookupIsStillFound) {
    Engine engine;
    GameObject& object = engine.CreateGameObject("m");
    Manager& m = object.AddComponent<Manager>();
    object.SetActive(false);
    EXPECT_EQ(Manager::Instance(), &m);
}
