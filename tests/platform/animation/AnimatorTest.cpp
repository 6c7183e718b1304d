#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"
#include "tests/platform/animation/AnimationTestData.h"

using namespace platform;

namespace {

// Eight steps make one second, so fades of 0.5 s and 0.25 s take four steps and two. The expected
// values below count on this.
constexpr float Dt = 0.125f;  // exact in binary, so times add up exactly

// Idle and Run hold the hips at x = 0 and x = 10, Scared at x = 5; Jump turns
// the spine over half a second and calls out at its start, middle and end.
class AnimatorTest : public ::testing::Test {
protected:
    // No default state is named, and the tests start in Idle, the first one listed. Jump's events
    // are written out of order on purpose, so a test sees whether they fire by time. Run goes back
    // to Idle while Speed is below 0.1, so a test that wants to stay in Run has to raise Speed.
    void SetUp() override {
        folder.Write("Idle.json", R"({"loop": true, "length": 1,
            "curves": [{"bone": "Hips", "position": {"keys": [[0, 0, 1, 0]]}}],
            "events": [{"name": "Beat", "time": 0.5}, {"name": "Loop", "time": 1}]})");
        folder.Write("Run.json", R"({"loop": true, "length": 1,
            "curves": [{"bone": "Hips", "position": {"keys": [[0, 10, 1, 0]]}}]})");
        folder.Write("Scared.json", R"({"loop": true, "length": 1,
            "curves": [{"bone": "Hips", "position": {"keys": [[0, 5, 1, 0]]}}]})");
        folder.Write("Jump.json", R"({"length": 0.5,
            "curves": [{"bone": "Spine", "rotation": {"keys": [[0, 0, 0, 0], [0.5, 0, 90, 0]]}},
                       {"bone": "Hips", "position": {"keys": [[0, 0, 1, 0]]}}],
            "events": [{"name": "End", "time": 0.5}, {"name": "Start", "time": 0}, {"name": "Mid", "time": 0.25}]})");
        const auto file = folder.Write("Test.controller.json", R"({
            "parameters": [{"name": "Speed", "type": "float"}, {"name": "Scared", "type": "bool"},
                           {"name": "Jump", "type": "trigger"}],
            "states": [{"name": "Idle", "clip": "Idle"},
                       {"name": "Run", "clip": "Run", "speed": 0.5, "speedParameter": "Speed"},
                       {"name": "Scared", "clip": "Scared"},
                       {"name": "Jump", "clip": "Jump"}],
            "transitions": [
                {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}], "duration": 0.5},
                {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}], "duration": 0},
                {"from": "Any", "to": "Scared", "conditions": [{"parameter": "Scared", "mode": "true"}], "duration": 0},
                {"from": "Scared", "to": "Idle", "conditions": [{"parameter": "Scared", "mode": "false"}], "duration": 0},
                {"from": "Any", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "true"}], "duration": 0},
                {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0}]})");
        animator = &figure.root->AddComponent<Animator>();
        animator->SetController(AnimatorController::Load(file));
    }

    // Records every event it is told about.
    void Listen(std::initializer_list<const char*> names) {
        // The handler keeps the bare pointer to the name, so callers must pass strings that
        // outlive the animator, such as literals.
        for (const char* name : names) animator->RegisterAnimationEvent(name, [this, name] { fired.push_back(name); });
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) animator->Evaluate(Dt);
    }
    float HipsX() const { return figure.hips->GetLocalPosition().x; }

    animtest::TempFolder folder;
    Engine engine;
    // The figure is built from the engine, so it has to be declared after it.
    animtest::Figure figure{engine};
    Animator* animator = nullptr;
    std::vector<std::string> fired;
};

}  // namespace

// What the last render frame made of the figure's renderers (the frame
// builder marks each renderer's transform).
void LookedAt(animtest::Figure& f, bool drawn) {
    const auto last = static_cast<std::uint16_t>(Time::FrameCount() - 1);
    for (Transform* t : {f.hips, f.spine, f.head, f.tail}) t->MarkGathered(last, drawn);
}

TEST_F(AnimatorTest, AFigureLookedAtAndNotDrawnStandsStillUntilDrawnOrTakenOver) {
    Step();
    ASSERT_FLOAT_EQ(HipsX(), 0.0f);
    LookedAt(figure, false);
    animator->SetBool("Scared", true);
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Scared");
    EXPECT_FLOAT_EQ(HipsX(), 0.0f);  // out of sight: the bones are left alone
    figure.spine->MarkGathered(static_cast<std::uint16_t>(Time::FrameCount() - 1), true);
    Step();
    EXPECT_FLOAT_EQ(HipsX(), 5.0f);  // one part drawn: the whole figure is posed

    LookedAt(figure, false);
    animator->SetBool("Scared", false);
    Step();
    EXPECT_FLOAT_EQ(HipsX(), 5.0f);
    animator->SetEnabled(false);  // the ragdoll takes over from the current pose
    EXPECT_FLOAT_EQ(HipsX(), 0.0f);
}

TEST_F(AnimatorTest, ACrossFadeOutOfSightStartsFromTheCurrentPose) {
    animator->SetBool("Scared", true);
    Step();
    LookedAt(figure, false);
    animator->SetBool("Scared", false);
    Step();  // Idle (hips at 0), not written
    ASSERT_FLOAT_EQ(HipsX(), 5.0f);
    animator->SetFloat("Speed", 1.0f);
    animator->CrossFade("Run", 0.5f);
    LookedAt(figure, true);
    Step(2);
    EXPECT_NEAR(HipsX(), 5.0f, 1e-4f);  // halfway from Idle's 0 to Run's 10
}

TEST_F(AnimatorTest, ParametersDriveTransitionsWithCrossFadeWeights) {
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(HipsX(), 0.0f);

    animator->SetFloat("Speed", 1.0f);
    Step();  // the transition starts from where the bones are
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(HipsX(), 0.0f);
    // Each step is a quarter of the fade, so the hips cover 2.5 of the 10 units. As they go from 0
    // to 10, the weight is a tenth of their x.
    for (float expected : {2.5f, 5.0f, 7.5f}) {
        Step();
        EXPECT_NEAR(HipsX(), expected, 1e-4f);
        EXPECT_NEAR(animator->GetTransitionWeight(), expected / 10.0f, 1e-5f);
    }
    Step();
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(HipsX(), 10.0f);

    animator->SetFloat("Speed", 0.0f);  // back without a fade
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(HipsX(), 0.0f);

    animator->SetBool("Scared", true);  // from Any, and not again while there
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Scared");
    Step(3);
    // The step that entered Scared left its time at 0, and three more add 0.375. Had the
    // transition from Any fired again while in Scared, the time would have been reset.
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.375f, 1e-6f);
    animator->SetBool("Scared", false);
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    // A cross-fade interrupted by another starts from the blended pose.
    animator->SetFloat("Speed", 1.0f);
    animator->CrossFade("Run", 0.5f);
    // CrossFade begins before the step, so the first step already advances it, unlike a transition
    // found during a step. Two steps are 0.25 s of 0.5 s, which is halfway to 10.
    Step(2);
    EXPECT_NEAR(HipsX(), 5.0f, 1e-4f);
    animator->CrossFade("Jump", 0.25f);
    Step();
    EXPECT_NEAR(HipsX(), 2.5f, 1e-4f);  // halfway from 5 to Jump's 0
    // An unknown state is refused by the return value, without an exception.
    EXPECT_FALSE(animator->CrossFade("Nowhere", 0.25f));
}

TEST_F(AnimatorTest, SpeedParameterScalesPlayback) {
    animator->Play("Run");
    // Speed has to be set before the first step. At its default of 0 the clip would stand still
    // and the transition back to Idle would fire.
    animator->SetFloat("Speed", 3.0f);  // state speed 0.5 x 3
    // Two steps are 0.25 s, and at a rate of 1.5 that is 0.375 of the one-second clip.
    Step(2);
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.375f, 1e-6f);
    Step(4);  // wraps: 1.125
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.125f, 1e-6f);
}

// A trigger stays set until a transition uses it up or it is reset. If it were not cleared on use,
// the transition from Any would start Jump again after its end, which the last eight steps rule
// out.
TEST_F(AnimatorTest, TriggersAreUsedUpOnceAndCanBeReset) {
    animator->SetTrigger("Jump");
    animator->ResetTrigger("Jump");
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->GetTrigger("Jump"));
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    Step(4);  // reaches its end and leaves by exit time
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    Step(8);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayStartsAStateFromItsStartOrAGivenTime) {
    animator->Play("Jump");
    Step();
    // The normalized time is a share of the clip's length: 0.125 s of 0.5 s is 0.25, which turns
    // the spine 22.5 of its 90 degrees.
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.25f, 1e-6f);
    EXPECT_NEAR(Mathf::Angle(figure.spine->GetLocalRotation(), Mathf::Euler(0, 22.5f, 0)), 0.0f, 0.01f);
    animator->Play("Jump");
    // Playing the state that is already running restarts it, and the new time can be read before
    // any step.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0.0f);
    // The second argument is normalized as well: starting at 0.5, one step adds 0.25.
    EXPECT_TRUE(animator->Play("Jump", 0.5f));
    Step();
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.75f, 1e-6f);
    // A failed Play leaves the current state as it was.
    EXPECT_FALSE(animator->Play("Nowhere"));
    EXPECT_EQ(animator->GetCurrentStateName(), "Jump");

    animator->CrossFade("Run", 1.0f);
    animator->Play("Scared");  // ends the fade
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, EventsFireOncePerCrossingIncludingTheEndAndAfterARestart) {
    Listen({"Start", "Mid", "End"});
    animator->Play("Jump");
    Step();
    // An event at time 0 fires with the first step after Play, although no earlier moment was
    // crossed to reach it.
    EXPECT_EQ(fired, (std::vector<std::string>{"Start"}));
    // These steps cross 0.25 and land on 0.5, so an event on the landing point belongs to the step
    // that arrives there.
    Step(3);  // 0.5 exactly: the end event of a clip that does not loop
    EXPECT_EQ(fired, (std::vector<std::string>{"Start", "Mid", "End"}));
    animator->Play("Jump", 1.0f);  // already at its end: nothing more to cross
    Step(3);
    EXPECT_EQ(fired.size(), 3u);
    animator->Play("Jump");
    // Jump takes four of the six steps and the rest run in Idle, whose events have no listener
    // here.
    Step(6);
    EXPECT_EQ(fired, (std::vector<std::string>{"Start", "Mid", "End", "Start", "Mid", "End"}));
}

TEST_F(AnimatorTest, LoopingClipsFireEveryCycleAndEndEventsAsTheyWrap) {
    Listen({"Beat", "Loop"});
    Step(16);  // two seconds of Idle
    EXPECT_EQ(fired, (std::vector<std::string>{"Beat", "Loop", "Beat", "Loop"}));
    fired.clear();
    // Idle stands at the start of a cycle after two full seconds, so this step crosses 0.5, 1,
    // 1.5, 2 and 2.5 seconds, in that order.
    animator->Evaluate(2.625f);  // one long frame crosses each moment once per cycle
    EXPECT_EQ(fired, (std::vector<std::string>{"Beat", "Loop", "Beat", "Loop", "Beat"}));
}

TEST_F(AnimatorTest, HandlersMayRestartTheClipAndDieWithTheirOwner) {
    GameObject& listener = engine.CreateGameObject("Listener");
    // The component does nothing itself; it is the owner whose destruction must remove the
    // handler.
    struct Probe : Component {};
    Probe& probe = listener.AddComponent<Probe>();
    int ends = 0;
    animator->RegisterAnimationEvent("End", probe, [&] {
        ++ends;
        // Replaying from within the event must win over the exit transition that is due at the
        // same moment. The clip then ends again four steps later, which makes two ends in eight
        // steps.
        animator->Play("Jump");  // replay from inside the handler
    });
    animator->Play("Jump");
    Step(8);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
    // With the owner gone, Jump still runs to its end, but the count stays as it was.
    engine.DestroyImmediate(listener);
    Step(8);
    EXPECT_EQ(ends, 2);

    // A handler without an owner is removed through the subscription it was given.
    const Subscription s = animator->RegisterAnimationEvent("Start", [&] { ++ends; });
    animator->UnregisterAnimationEvent("Start", s);
    animator->Play("Jump");
    Step(2);
    EXPECT_EQ(ends, 2);
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesTheBonesAlone) {
    Step();
    animator->SetEnabled(false);
    figure.hips->SetLocalPosition({3, 3, 3});
    figure.spine->SetLocalRotation(Mathf::Euler(40, 0, 0));
    // The version changes when the transform is written, so an equal version shows that nothing
    // was written at all, which comparing poses alone could miss.
    const auto spineVersion = figure.spine->GetVersion();
    animator->SetFloat("Speed", 5.0f);
    engine.RunFrames(5);
    // Calling Evaluate directly must respect the disabled state too, not only the engine's frames.
    Step(3);
    EXPECT_EQ(figure.hips->GetLocalPosition(), glm::vec3(3, 3, 3));
    EXPECT_EQ(figure.spine->GetVersion(), spineVersion);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");  // no time, no transitions

    animator->SetEnabled(true);
    engine.RunFrame();  // starts over in Idle, and Speed takes it to Run from the ragdoll's pose
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    // The transition to Run has only just begun, so the spine still shows the 40 degrees it was
    // given while the animator was off.
    EXPECT_NEAR(Mathf::Angle(figure.spine->GetLocalRotation(), glm::quat(1, 0, 0, 0)), 40.0f, 0.01f);
    // Play has no fade, so the next frame shows Run's pose in full.
    animator->Play("Run");
    engine.RunFrame();
    EXPECT_FLOAT_EQ(HipsX(), 10.0f);
    // Bones the clip does not animate go back to their bind pose.
    EXPECT_NEAR(Mathf::Angle(figure.spine->GetLocalRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.01f);
}

// The animator evaluates after the components' Update, even though the driver was added to the
// object after it. One frame is therefore enough to reach Run.
TEST_F(AnimatorTest, ParametersSetInUpdateCountInTheSameFrame) {
    struct Driver : Component {
        Animator* animator = nullptr;
        void Update() override { animator->SetFloat("Speed", 1.5f); }
    };
    figure.root->AddComponent<Driver>().animator = animator;
    engine.RunFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Scared"), 0.0f);  // a bool, not a float
    EXPECT_FALSE(animator->GetBool("Nothing"));
}

TEST_F(AnimatorTest, HiddenBonesKeepTimeAndEventsButAreNotWritten) {
    Listen({"End"});
    animator->Play("Jump");
    // Hiding the hips hides the spine below them as well, and the spine is the bone Jump turns.
    figure.hips->GetGameObject().SetActive(false);
    const auto version = figure.spine->GetVersion();
    Step(4);
    EXPECT_EQ(fired, (std::vector<std::string>{"End"}));
    EXPECT_EQ(figure.spine->GetVersion(), version);
    figure.hips->GetGameObject().SetActive(true);
    animator->Play("Jump", 0.5f);
    Step();
    // Once visible, the bones are written again: 0.5 plus one step is 0.75 of the turn, or 67.5
    // degrees.
    EXPECT_NEAR(Mathf::Angle(figure.spine->GetLocalRotation(), Mathf::Euler(0, 67.5f, 0)), 0.0f, 0.01f);
}

TEST_F(AnimatorTest, SampleClipPosesTheBonesItAnimatesWhileDisabled) {
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::Hips), figure.hips);
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::Head), figure.head);
    // The figure has no such bone, and the lookup answers null.
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::LeftUpperArm), nullptr);
    animator->SetEnabled(false);
    figure.tail->SetLocalPosition({0, -0.2f, 0});
    const AnimationClip* jump = animator->GetController()->FindClip("Jump");
    ASSERT_NE(jump, nullptr);
    // The time here is in seconds, not normalized: 0.25 s is half of Jump, hence 45 degrees.
    animator->SampleClip(*jump, 0.25f);
    EXPECT_NEAR(Mathf::Angle(figure.spine->GetLocalRotation(), Mathf::Euler(0, 45, 0)), 0.0f, 0.01f);
    EXPECT_EQ(figure.spine->GetLocalPosition(), glm::vec3(0, 0.12f, 0));  // no position curve
    EXPECT_EQ(figure.tail->GetLocalPosition(), glm::vec3(0, -0.2f, 0));    // not in the clip
    animator->SampleClip(*jump, 7.0f);  // clamped to the end
    EXPECT_NEAR(Mathf::Angle(figure.spine->GetLocalRotation(), Mathf::Euler(0, 90, 0)), 0.0f, 0.01f);
}

// Bones are found by name without a controller, but parameters are not stored and no state can be
// played. Running frames must then leave the bones in their bind pose.
TEST(AnimatorWithoutControllerTest, FindsHumanBonesAndIgnoresParameters) {
    Engine engine;
    animtest::Figure figure(engine);
    Animator& animator = figure.root->AddComponent<Animator>();
    EXPECT_EQ(animator.GetBoneTransform(HumanBone::Hips), figure.hips);
    animator.SetFloat("Speed", 1.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(animator.Play("Idle"));
    engine.RunFrames(2);
    EXPECT_EQ(figure.hips->GetLocalPosition(), glm::vec3(0, 0.95f, 0));
}

TEST_F(AnimatorTest, PoseWritesMoveEverythingBelowTheBonesOnce) {
    Step();
    // Reading the world position brings the cached poses up to date, so a later write has to mark
    // them as outdated again all the way down.
    const glm::vec3 tailBefore = figure.tail->GetPosition();  // world poses computed: clean
    const auto headVersion = figure.head->GetVersion();
    const auto tailVersion = figure.tail->GetVersion();
    animator->Play("Run");  // moves the hips to x = 10; the spine keeps its pose
    // Without this Speed, the step would take Run straight back to Idle.
    animator->SetFloat("Speed", 1.0f);
    Step();
    EXPECT_NE(figure.head->GetVersion(), headVersion);
    EXPECT_NE(figure.tail->GetVersion(), tailVersion);
    EXPECT_LT(glm::length(figure.tail->GetPosition() - (tailBefore + glm::vec3(10, 0, 0))), 1e-5f);
    // The clip puts the hips at y = 1, and the offsets of spine and head add 0.12 and 0.5.
    EXPECT_LT(glm::length(figure.head->GetPosition() - glm::vec3(10, 1.62f, 0)), 1e-5f);
    const auto still = figure.head->GetVersion();
    Step();  // nothing moves: nothing is touched
    EXPECT_EQ(figure.head->GetVersion(), still);
}

TEST_F(AnimatorTest, ABoneDestroyedWhileAnimatingIsDroppedAndTheRestStillMove) {
    // A freed bone's memory goes to the next object made, so an animator that
    // still wrote to it would pose a stranger. The spine goes in place, or
    // after being moved out from under the figure (its loss is then heard of
    // only through the engine's count).
    enum class Route { InPlace, MovedAway };
    for (Route route : {Route::InPlace, Route::MovedAway}) {
        SCOPED_TRACE(static_cast<int>(route));
        animtest::Figure f{engine};
        auto& a = f.root->AddComponent<Animator>();
        a.SetController(AnimatorController::Load(folder.Path() / "Test.controller.json"));
        a.Play("Jump");
        a.Evaluate(Dt);
        if (route == Route::MovedAway) {
            f.spine->SetParent(nullptr, true);
            Destroy(engine.CreateGameObject("Elsewhere"));  // the bones are looked at again after this
            engine.RunFrame();
            a.Evaluate(Dt);  // still its bone, now out of the figure
        }
        Destroy(f.spine->GetGameObject());
        engine.RunFrame();  // the spine goes at the end of this frame
        // Two: the spine's head went with it.
        GameObject* strangers[] = {&engine.CreateGameObject("Stranger"), &engine.CreateGameObject("Stranger")};
        a.Play("Jump", 0.5f);  // the spine's pose is 45 degrees round y here
        a.Evaluate(Dt);
        EXPECT_EQ(a.GetBoneTransform(HumanBone::Spine), nullptr);
        EXPECT_FLOAT_EQ(f.hips->GetLocalPosition().y, 1.0f);
        for (GameObject* s : strangers) {
            EXPECT_FLOAT_EQ(s->GetTransform().GetLocalRotation().w, 1.0f);
            Destroy(*s);
        }
        Destroy(*f.root);
        engine.RunFrame();
    }
}

TEST_F(AnimatorTest, FiguresPlayingInOneFrameEachGetTheirOwnClipAtTheirOwnMoment) {
    // The same clip at two moments, and another clip at the first moment.
    animtest::Figure later{engine}, other{engine};
    Animator* animators[] = {animator, &later.root->AddComponent<Animator>(), &other.root->AddComponent<Animator>()};
    for (Animator* a : {animators[1], animators[2]})
        a->SetController(AnimatorController::Load(folder.Path() / "Test.controller.json"));
    animators[0]->Play("Jump");
    animators[1]->Play("Jump", 0.5f);
    animators[2]->SetBool("Scared", true);
    animators[2]->Play("Scared");
    for (Animator* a : animators) a->Evaluate(Dt);
    EXPECT_NEAR(Mathf::Angle(figure.spine->GetLocalRotation(), Mathf::Euler(0, 22.5f, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(Mathf::Angle(later.spine->GetLocalRotation(), Mathf::Euler(0, 67.5f, 0)), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(other.hips->GetLocalPosition().x, 5.0f);
    EXPECT_NEAR(Mathf::Angle(other.spine->GetLocalRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.01f);
}
