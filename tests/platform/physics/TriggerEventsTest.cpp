// Trigger enter / stay / exit as the hole's triggers rely on them.
#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class TriggerEventsTest : public PhysicsFixture {
protected:
    // A static figure-like collider and a kinematic trigger that moves onto it.
    void SetUp() override {
        PhysicsFixture::SetUp();
        target = &Box("Target", {0, 0, 0}, "Target", /*withBody*/ false);
        zone = &Box("Zone", {5, 0, 0}, "Hole", true, /*kinematic*/ true, /*trigger*/ true);
        Record(*zone, zoneLog);
        Record(*target, targetLog);
        Step();
    }
    void MoveZone(float x) { zone->GetTransform().SetPosition({x, 0, 0}); }

    GameObject* target = nullptr;
    GameObject* zone = nullptr;
    std::vector<std::string>& zoneLog = NewLog();
    std::vector<std::string>& targetLog = NewLog();
};

using Log = std::vector<std::string>;

TEST_F(TriggerEventsTest, EnterAndStayEveryStepThenExitOnce) {
    EXPECT_TRUE(zoneLog.empty());
    MoveZone(0.5f);
    Step();
    EXPECT_EQ(zoneLog, (Log{"enter Target", "stay Target"}));
    EXPECT_EQ(targetLog, (Log{"enter Zone", "stay Zone"}));
    zoneLog.clear();
    Step(2);
    EXPECT_EQ(zoneLog, (Log{"stay Target", "stay Target"}));
    zoneLog.clear();
    MoveZone(5.0f);
    Step(3);
    EXPECT_EQ(zoneLog, (Log{"exit Target"}));
    EXPECT_EQ(targetLog.back(), "exit Zone");
}

// Components are called only for the callbacks their class overrides, so an
// object's handlers must be known whenever one comes or goes: one added while
// its object already sits in a trigger hears the next stay, one inherited from
// a base class counts, and an object that handles nothing any more hears
// nothing.
TEST_F(TriggerEventsTest, StaysReachHandlersAddedLateInheritedOrNone) {
    struct OnlyEnters : Component {
        std::vector<std::string>* log = nullptr;
        void OnTriggerEnter(Collider& c) override { log->push_back("enter " + c.GetGameObject().GetName()); }
    };
    struct InheritsStays final : CallbackRecorder {};
    static_assert(detail::HandledPhysicsEvents<OnlyEnters>() == HandlesTriggerEnter);
    static_assert(detail::HandledPhysicsEvents<InheritsStays>() ==
                  (HandlesTriggerEnter | HandlesTriggerStay | HandlesTriggerExit | HandlesCollisionEnter));

    GameObject& quiet = Box("Quiet", {0, 0, 3}, "Target", /*withBody*/ false);
    Log& quietLog = NewLog();
    quiet.AddComponent<OnlyEnters>().log = &quietLog;
    zone->GetTransform().SetPosition({0, 0, 1.5f});
    zone->GetComponent<BoxCollider>()->SetSize({1, 1, 4});
    Step();
    EXPECT_EQ(quietLog, (Log{"enter Zone"}));
    EXPECT_EQ(std::count(zoneLog.begin(), zoneLog.end(), "stay Quiet"), 1);

    quiet.AddComponent<InheritsStays>().log = &quietLog;
    Step();
    EXPECT_EQ(quietLog, (Log{"enter Zone", "stay Zone"}));

    // The target's recorder goes: it hears nothing more, the zone still does.
    Engine::Current().DestroyImmediate(*target->GetComponent<CallbackRecorder>());
    targetLog.clear();
    zoneLog.clear();
    Step();
    EXPECT_TRUE(targetLog.empty());
    std::sort(zoneLog.begin(), zoneLog.end());
    EXPECT_EQ(zoneLog, (Log{"stay Quiet", "stay Target"}));
}

// A handler that destroys the other object at once ends that event: the
// receiver's later components do not hear of it, nor of its stay.
TEST_F(TriggerEventsTest, AHandlerThatDestroysTheOtherEndsItsDelivery) {
    struct Eater final : Component {
        void OnTriggerEnter(Collider& c) override { Engine::Current().DestroyImmediate(c.GetGameObject()); }
    };
    zone->AddComponent<Eater>();
    Log& after = NewLog();
    Record(*zone, after);
    MoveZone(0.5f);
    Step(2);
    EXPECT_EQ(zoneLog, (Log{"enter Target"}));
    EXPECT_TRUE(after.empty());
}

// Every way a collider can stop meeting the trigger ends the overlap with
// exactly one exit on each side, and nothing after it.
TEST_F(TriggerEventsTest, ExitWhenTheColliderGoesAway) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> leave;
        bool targetHearsExit;  // its own components still run
    };
    const Case cases[] = {
        {"collider disabled", [](GameObject& t) { t.GetComponent<BoxCollider>()->SetEnabled(false); }, true},
        {"object deactivated", [](GameObject& t) { t.SetActive(false); }, false},
        {"object destroyed", [](GameObject& t) { Destroy(t); }, false},
        {"layer that does not meet the trigger",
         [](GameObject& t) { t.SetLayer(LayerMask::NameToLayer("Collected")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        zoneLog.clear();
        targetLog.clear();
        SetUp();
        MoveZone(0.5f);
        Step(2);
        zoneLog.clear();
        targetLog.clear();
        c.leave(*target);
        engine().RunFrame();  // destruction takes effect at the end of the frame
        Step(3);
        // A destroyed object still takes part in the rest of its frame.
        auto withoutStays = [](Log log) {
            std::erase(log, std::string("stay Target"));
            std::erase(log, std::string("stay Zone"));
            return log;
        };
        EXPECT_EQ(zoneLog.back(), "exit Target");
        EXPECT_EQ(withoutStays(zoneLog), (Log{"exit Target"}));
        EXPECT_EQ(withoutStays(targetLog), c.targetHearsExit ? Log{"exit Zone"} : Log{});
    }
}

TEST_F(TriggerEventsTest, ReenabledColliderEntersAgain) {
    MoveZone(0.5f);
    Step();
    auto* box = target->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    box->SetEnabled(true);
    zoneLog.clear();
    Step();
    EXPECT_EQ(zoneLog, (Log{"exit Target", "enter Target", "stay Target"}));
}

// A trigger over several colliders: one of them leaving ends its own pair
// and no other, on either side.
TEST_F(TriggerEventsTest, OneOfSeveralLeavingEndsOnlyItsOwnPair) {
    GameObject* more[3];
    Log* logs[3];
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        more[i] = &Box(names[i], {0.2f * float(i + 1), 0.1f, 0}, "Target", /*withBody*/ false);
        logs[i] = &NewLog();
        Record(*more[i], *logs[i]);
    }
    MoveZone(0.5f);
    Step();
    zoneLog.clear();
    more[1]->GetComponent<BoxCollider>()->SetEnabled(false);
    Destroy(*more[2]);
    engine().RunFrame();
    Step(2);
    auto count = [](const Log& log, const std::string& what) { return std::count(log.begin(), log.end(), what); };
    EXPECT_EQ(count(zoneLog, "exit B"), 1);
    EXPECT_EQ(count(zoneLog, "exit C"), 1);
    EXPECT_EQ(count(zoneLog, "exit A") + count(zoneLog, "exit Target"), 0);
    // The last step: the two that stayed, in the order their pairs were found.
    ASSERT_GE(zoneLog.size(), 2u);
    Log last(zoneLog.end() - 2, zoneLog.end());
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, (Log{"stay A", "stay Target"}));
    EXPECT_EQ(logs[1]->back(), "exit Zone");
    EXPECT_EQ(logs[0]->back(), "stay Zone");
    // Back in, it enters again, alone.
    zoneLog.clear();
    more[1]->GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(count(zoneLog, "enter B"), 1);
    EXPECT_EQ(count(zoneLog, "enter A") + count(zoneLog, "enter Target"), 0);
}

TEST_F(TriggerEventsTest, TwoStaticCollidersNeverMeet) {
    GameObject& staticTrigger = Box("StaticZone", {0, 0, 0}, "Hole", /*withBody*/ false, false, /*trigger*/ true);
    auto& log = NewLog();
    Record(staticTrigger, log);
    Step(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerEventsTest, ChildTriggerOfAKinematicBodyFollowsItsParent) {
    // As the hole carries its triggers: the body is on the root, the volume below it.
    GameObject& hole = Make("Hole", {5, 0, 0}, "Hole");
    hole.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& volume = engine().CreateGameObject("Volume", &hole.GetTransform());
    volume.SetLayer(LayerMask::NameToLayer("Hole"));
    volume.AddComponent<SphereCollider>().SetTrigger(true);
    auto& log = NewLog();
    Record(volume, log);
    Step();
    hole.GetTransform().SetPosition({0.6f, 0, 0});
    Step();
    EXPECT_EQ(log, (Log{"enter Target", "stay Target"}));
}

TEST_F(PhysicsFixture, CollisionEnterOnceWhenABoxLands) {
    Ground();
    GameObject& box = Box("Crate", {0, 1.0f, 0});
    auto& log = NewLog();
    Record(box, log);
    StepSeconds(1.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"collide Ground"}));
}

// Standing figures' trigger capsules stand side by side on "Target": they
// meet nothing there (the pairs would cost every step and tell no one), while
// the hole's trigger still meets them.
TEST_F(TriggerEventsTest, TriggersOnTheTargetLayerIgnoreTheTargetLayer) {
    GameObject& standing = Box("Standing", {0.5f, 0, 0}, "Target", true, /*kinematic*/ true, /*trigger*/ true);
    Log& standingLog = NewLog();
    Record(standing, standingLog);
    MoveZone(0.5f);
    Step(2);
    EXPECT_EQ(standingLog, (Log{"enter Zone", "stay Zone", "stay Zone"}));
    EXPECT_EQ(targetLog, (Log{"enter Zone", "stay Zone", "stay Zone"}));
}

}  // namespace
}  // namespace physics_test
