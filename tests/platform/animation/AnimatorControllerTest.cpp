/*
 * Checks how a controller written in JSON becomes parameters, states, transitions and bone slots,
 * and what message bad data gives. SetUp writes two clips to a temporary folder, and Read parses a
 * controller from a string and looks up its clip names in that folder. The exit time test instead
 * loads a controller file and steps an Animator by hand, because timing shows only in playback.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "tests/platform/animation/AnimationTestData.h"

using namespace platform;
using animtest::DataErrorOf;
using animtest::Parse;

namespace {

class AnimatorControllerTest : public ::testing::Test {
protected:
    // The clips list their bones in different orders, and Cape is no humanoid bone, so a mix-up
    // between curve order and slot order shows. Run is half as long as Idle, which tells
    // normalized time from seconds.
    void SetUp() override {
        folder.Write("Idle.json", R"({"loop": true, "length": 1, "curves": [
            {"bone": "Hips", "position": {"keys": [[0, 0, 1, 0]]}}, {"bone": "Cape", "rotation": {"keys": [[0, 0, 0, 0]]}}]})");
        folder.Write("Run.json", R"({"loop": true, "length": 0.5, "curves": [
            {"bone": "Spine", "rotation": {"keys": [[0, 0, 0, 0]]}}, {"bone": "Hips", "position": {"keys": [[0, 0, 1, 0]]}}]})");
    }
    // The file name given here serves only for messages, as the controller itself is not on disk;
    // the clips are real files in the folder.
    std::shared_ptr<const AnimatorController> Read(const std::string& json) {
        return AnimatorController::FromData(Parse(json, "figure.controller.json"), folder.Path());
    }
    animtest::TempFolder folder;
};

}  // namespace

TEST_F(AnimatorControllerTest, ReadsStatesParametersAndBoneSlots) {
    auto c = Read(R"({"parameters": [{"name": "Speed", "type": "float", "default": 0.5}, {"name": "Go", "type": "trigger"}],
        "defaultState": "Run",
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run", "speed": 2, "speedParameter": "Speed"},
                   {"name": "Idle2", "clip": "Idle"}],
        "transitions": [{"from": "Any", "to": "Idle", "conditions": [{"parameter": "Go", "mode": "true"}]},
                        {"from": "Run", "to": "Idle", "hasExitTime": true, "exitTime": 0.75, "duration": 0.2}]})");
    // The default is the named state's index, not simply the first state.
    EXPECT_EQ(c->DefaultState(), 1);
    EXPECT_EQ(c->Clips().size(), 2u);  // Idle is shared by two states
    EXPECT_NE(c->FindClip("Run"), nullptr);
    EXPECT_EQ(c->FindParameter(Animator::StringToHash("Speed")), 0);
    EXPECT_FLOAT_EQ(c->Parameters()[0].defaultFloat, 0.5f);
    // Humanoid slots first, then the extra bone; curves point at their slot.
    ASSERT_EQ(c->BoneNames().size(), HumanBoneCount + 1);
    EXPECT_EQ(c->BoneNames().back(), "Cape");
    // Each entry is the slot of the curve at the same index. Idle's curves are Hips and Cape, so
    // they map to slot 0 and to the first slot after the humanoid bones.
    EXPECT_EQ(c->States()[0].curveSlots, (std::vector<std::int16_t>{0, static_cast<std::int16_t>(HumanBoneCount)}));
    // Run lists Spine before Hips, hence 1 and then 0.
    EXPECT_EQ(c->States()[1].curveSlots, (std::vector<std::int16_t>{1, 0}));
    // Three states with two curves each, and two cursors per curve, make 12. Idle and Idle2 share
    // a clip but not their cursors, since each state keeps its own place in it.
    EXPECT_EQ(c->CursorCount(), 12u);
    // Transitions stay in one list and are referred to by index. Those from Any are kept apart
    // from the ones that belong to a state, so Run holds only index 1.
    EXPECT_EQ(c->AnyStateTransitions(), std::vector<int>{0});
    EXPECT_EQ(c->States()[1].transitions, std::vector<int>{1});
    EXPECT_FLOAT_EQ(c->Transitions()[1].exitTime, 0.75f);
    EXPECT_FLOAT_EQ(c->States()[1].speed, 2.0f);
}

// An exit time below 1 on a looping state is a moment that comes round in each cycle. If the
// conditions fail at that moment the chance is gone until the next cycle, even when they become
// true right after it.
TEST_F(AnimatorControllerTest, LoopingExitTimeFiresOncePerCycle) {
    const auto file = folder.Write("Loop.controller.json", R"({"parameters": [{"name": "Ok", "type": "bool", "default": true}],
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}],
        "transitions": [{"from": "Idle", "to": "Run", "hasExitTime": true, "exitTime": 0.5, "duration": 0,
                         "conditions": [{"parameter": "Ok", "mode": "true"}]},
                        {"from": "Run", "to": "Idle", "hasExitTime": true, "exitTime": 1.5, "duration": 0}]})");
    Engine engine;
    animtest::Figure figure(engine);
    Animator& animator = figure.root->AddComponent<Animator>();
    animator.SetController(AnimatorController::Load(file));
    // The parameter defaults to true and exists only once the controller is set, so it is switched
    // off after SetController and before the first step.
    animator.SetBool("Ok", false);
    // Four steps of 0.125 s end exactly on 0.5 of the one-second clip.
    for (int i = 0; i < 4; ++i) animator.Evaluate(0.125f);  // passes 0.5 while not allowed
    animator.SetBool("Ok", true);
    // These steps lead from 0.5 to 1.0. The moment at 0.5 belongs to the step that arrived there,
    // so it does not count again.
    for (int i = 0; i < 4; ++i) animator.Evaluate(0.125f);  // waits for the next cycle's 0.5
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    // The fourth step reaches 1.5, which is 0.5 in the second cycle, and now the condition holds.
    for (int i = 0; i < 4; ++i) animator.Evaluate(0.125f);
    EXPECT_EQ(animator.GetCurrentStateName(), "Run");
    // Run loops in 0.5 s; an exit time of 1.5 means after three cycles.
    for (int i = 0; i < 5; ++i) animator.Evaluate(0.125f);
    EXPECT_EQ(animator.GetCurrentStateName(), "Run");
    // Five steps brought Run to 0.625 s, or 1.25 times its length. The sixth reaches 0.75 s, which
    // is 1.5 times the length, and the transition fires.
    animator.Evaluate(0.125f);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorControllerTest, BadDataNamesFileAndField) {
    // These fragments are correct on their own and are spliced into the cases below, so the part a
    // case adds is the only thing wrong with it.
    const std::string states = R"("states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}])";
    const std::string speed = R"("parameters": [{"name": "Speed", "type": "float"}, {"name": "Flag", "type": "bool"}])";
    struct Case {
        std::string json;
        std::string message;
    };
    // A case must not trip an earlier check than the one it is meant for. The transition to Fly
    // has an exit time, for example, so it is refused for its target and not for firing every
    // frame.
    const Case cases[] = {
        {R"({"states": []})", "figure.controller.json: states: must list at least one state"},
        {R"({"states": [{"name": "Idle", "clip": "Idle"}, {"name": "Idle", "clip": "Run"}]})",
         "figure.controller.json: states[1].name: \"Idle\" is declared twice"},
        {R"({"states": [{"name": "Any", "clip": "Idle"}]})",
         "figure.controller.json: states[0].name: \"Any\" is kept for transitions from any state"},
        {R"({"states": [{"name": "Idle", "clip": "../Idle"}]})",
         "figure.controller.json: states[0].clip: must be the name of a clip next to the controller, not \"../Idle\""},
        {R"({"states": [{"name": "Idle", "clip": "Idle", "speed": -1}]})",
         "figure.controller.json: states[0].speed: must not be negative"},
        {R"({"states": [{"name": "Idle", "clip": "Idle", "speedParameter": "Speed"}]})",
         "figure.controller.json: states[0].speedParameter: must name a float parameter (\"Speed\")"},
        {R"({"parameters": [{"name": "Speed", "type": "int"}], )" + states + "}",
         "figure.controller.json: parameters[0].type: must be \"float\", \"bool\" or \"trigger\", not \"int\""},
        {R"({"parameters": [{"name": "A", "type": "bool"}, {"name": "A", "type": "float"}], )" + states + "}",
         "figure.controller.json: parameters[1].name: \"A\" is declared twice"},
        {"{" + states + R"(, "defaultState": "Walk"})", "figure.controller.json: defaultState: names no state (\"Walk\")"},
        {"{" + speed + "," + states + R"(, "transitions": [{"from": "Idle", "to": "Fly", "hasExitTime": true}]})",
         "figure.controller.json: transitions[0].to: names no state (\"Fly\")"},
        {"{" + speed + "," + states + R"(, "transitions": [{"from": "Idle", "to": "Run"}]})",
         "figure.controller.json: transitions[0]: would fire every frame: give it conditions or an exit time"},
        {"{" + speed + "," + states +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Sped", "mode": "greater", "threshold": 1}]}]})",
         "figure.controller.json: transitions[0].conditions[0].parameter: names no parameter (\"Sped\")"},
        {"{" + speed + "," + states +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "true"}]}]})",
         "figure.controller.json: transitions[0].conditions[0].mode: must be greater, less, equals or notEquals for a float, not \"true\""},
        {"{" + speed + "," + states +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "less"}]}]})",
         "figure.controller.json: transitions[0].conditions[0].threshold: is missing"},
        {"{" + speed + "," + states +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Flag", "mode": "greater", "threshold": 1}]}]})",
         "figure.controller.json: transitions[0].conditions[0].mode: must be true or false for a bool, not \"greater\""},
        {"{" + states + R"(, "transitions": [{"from": "Idle", "to": "Run", "hasExitTime": true, "offset": 2}]})",
         "figure.controller.json: transitions[0].offset: must lie between 0 and 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataErrorOf([&] { Read(c.json); }), c.message) << c.json;
    }
    // A bad clip is reported with the clip's own file.
    folder.Write("Broken.json", R"({"curves": [{"bone": "Hips", "position": {"keys": [[1, 0, 0, 0], [1, 0, 0, 0]]}}]})");
    // The controller comes from a string, but its clips are read from the folder, so the message
    // starts with the clip's full path and not with the controller's name.
    EXPECT_EQ(DataErrorOf([&] { Read(R"({"states": [{"name": "S", "clip": "Broken"}]})"); }),
              (folder.Path() / "Broken.json").string() + ": curves[0].position.keys[1]: time 1 does not come after 1");
    // A clip name without a file also fails while the controller is being read, not later when the
    // state is played.
    EXPECT_EQ(DataErrorOf([&] { Read(R"({"states": [{"name": "S", "clip": "Absent"}]})"); }),
              (folder.Path() / "Absent.json").string() + ": is missing");
}
