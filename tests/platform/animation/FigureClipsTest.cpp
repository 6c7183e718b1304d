// The mannequin's own clips and state machine (assets/animations), played on
// a bare copy of its rig: they must look right where the game relies on them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/prefabs/FigureRig.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"

using namespace platform;

namespace {

// Climbs two levels from the fixtures folder. A trailing slash in the macro would use up one of
// the two steps and leave Repo one level too low.
const std::filesystem::path Repo = std::filesystem::path(GOBBLE_FIXTURES_DIR).parent_path().parent_path();
const std::filesystem::path Clips = Repo / "assets" / "animations";

constexpr float Sole = 0.465f;  // knee to the end of the lower leg's capsule

// The handler is registered for this class through a static call that names no object, so the
// count shows that the event found its way to this component.
class StandUpProbe : public Component {
public:
    int calls = 0;
    void OnStandUpOver() { ++calls; }
};

class FigureClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = &engine.CreateGameObject("Figure");
        for (int i = 0; i < FigureRig::BoneCount; ++i) {
            const FigureBone& b = FigureRig::Bones[static_cast<std::size_t>(i)];
            // A bone's parent must stand before it in FigureRig::Bones: bones[] is filled as the
            // loop goes, so a parent listed later would still be null here. A negative parent
            // index means the bone hangs directly under the root.
            Transform* parent = b.parent < 0 ? &root->GetTransform() : bones[static_cast<std::size_t>(b.parent)];
            bones[static_cast<std::size_t>(i)] = &engine.CreateGameObject(b.name, parent).GetTransform();
            // Only positions are set, so the bind pose has identity rotations throughout. The
            // checks on the end of GettingUp rest on that.
            bones[static_cast<std::size_t>(i)]->SetLocalPosition(b.localPosition);
        }
        animator = &root->AddComponent<Animator>();
        animator->SetController(AnimatorController::Load(Clips / "Figure.controller.json"));
    }
    const AnimationClip& Clip(const char* name) {
        const AnimationClip* clip = animator->GetController()->FindClip(name);
        EXPECT_NE(clip, nullptr) << name;
        return *clip;
    }
    // Uses the enum's value as an index, so FigureRig::Bones must keep the order of HumanBone.
    Transform& Bone(HumanBone b) { return *bones[static_cast<std::size_t>(b)]; }
    // The sole is a point in the lower leg's own space, 0.465 below the knee, so the world height
    // follows every rotation above it. The figure stands at the origin, which makes y = 0 the
    // ground.
    float SoleHeight(HumanBone lowerLeg) { return Bone(lowerLeg).TransformPoint({0, -Sole, 0}).y; }

    // Declared before the pointers below, which refer to objects living in this engine and do not
    // own them.
    Engine engine;
    GameObject* root = nullptr;
    std::array<Transform*, FigureRig::BoneCount> bones{};
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(FigureClipsTest, GettingUpStartsLyingOnTheBackAndEndsInTheBindPose) {
    const AnimationClip& clip = Clip("GettingUp");
    EXPECT_FALSE(clip.IsLooping());
    // Accepts 1.25 to 1.75 seconds, but the state machine test counts 90 frames to the end event,
    // so a new length within this range can still fail there.
    EXPECT_NEAR(clip.Length(), 1.5f, 0.25f);
    ASSERT_EQ(clip.Events().size(), 1u);
    EXPECT_EQ(clip.Events()[0].name, "OnStandUpOver");
    EXPECT_FLOAT_EQ(clip.Events()[0].time, clip.Length());

    animator->SampleClip(clip, 0.0f);
    Transform& hips = Bone(HumanBone::Hips);
    EXPECT_NEAR(hips.GetPosition().y, 0.14f, 0.02f);  // on the ground, by the body's radius
    // Within about 6 degrees of level; the bound on Forward below allows about 18 degrees from
    // straight up.
    EXPECT_LT(std::fabs(hips.Up().y), 0.1f);          // lying flat...
    EXPECT_GT(hips.Forward().y, 0.95f);               // ...face up
    EXPECT_GT(Bone(HumanBone::Head).GetPosition().y, 0.05f);

    animator->SampleClip(clip, clip.Length());
    for (int i = 0; i < FigureRig::BoneCount; ++i) {
        SCOPED_TRACE(FigureRig::Bones[static_cast<std::size_t>(i)].name);
        const Transform& t = *bones[static_cast<std::size_t>(i)];
        EXPECT_LT(glm::length(t.GetLocalPosition() - FigureRig::Bones[static_cast<std::size_t>(i)].localPosition), 1e-4f);
        EXPECT_LT(Mathf::Angle(t.GetLocalRotation(), glm::quat(1, 0, 0, 0)), 0.05f);
    }
}

TEST_F(FigureClipsTest, GettingUpKeepsTheBodyAboveTheGroundAndThenTheFeetPlanted) {
    const AnimationClip& clip = Clip("GettingUp");
    // Sixty samples a second. Rounded steps may add up to just past the length and miss the last
    // pose, which the bind pose test samples exactly.
    for (float t = 0.0f; t <= clip.Length(); t += 1.0f / 60.0f) {
        SCOPED_TRACE(t);
        animator->SampleClip(clip, t);
        for (Transform* b : bones) EXPECT_GT(b->GetPosition().y, 0.05f);
        const float left = SoleHeight(HumanBone::LeftLowerLeg), right = SoleHeight(HumanBone::RightLowerLeg);
        // The lower foot decides here and the higher one below, so after half a second both soles
        // lie within 3 cm of the ground. Joints are held to a stricter 5 cm above it because they
        // sit inside the body.
        EXPECT_GT(std::min(left, right), -0.03f);
        if (t > 0.5f) {  // once it has drawn its feet in, they stay on the ground
            EXPECT_LT(std::max(left, right), 0.03f);
        }
    }
}

TEST_F(FigureClipsTest, LoopsAreSeamlessAndIdleKeepsItsFeetDown) {
    for (const char* name : {"Idle", "Run", "Shaking"}) {
        SCOPED_TRACE(name);
        const AnimationClip& clip = Clip(name);
        EXPECT_TRUE(clip.IsLooping());
        // Compares curve by curve instead of posing the rig, so a failure names the very bone that
        // would jump when the loop wraps.
        for (std::size_t c = 0; c < clip.Curves().size(); ++c) {
            BonePose a, b;
            clip.SampleCurve(c, 0.0f, a);
            clip.SampleCurve(c, clip.Length(), b);
            EXPECT_LT(glm::length(a.position - b.position), 1e-4f) << clip.Curves()[c].bone;
            EXPECT_LT(Mathf::Angle(a.rotation, b.rotation), 0.05f) << clip.Curves()[c].bone;
        }
    }
    const AnimationClip& idle = Clip("Idle");
    // Leaves out the end itself, which the seam check above has shown to equal the start.
    for (float t = 0.0f; t < idle.Length(); t += 0.05f) {
        animator->SampleClip(idle, t);
        EXPECT_NEAR(SoleHeight(HumanBone::LeftLowerLeg), 0.0f, 0.02f) << t;
        EXPECT_NEAR(SoleHeight(HumanBone::RightLowerLeg), 0.0f, 0.02f) << t;
    }
}

TEST_F(FigureClipsTest, StateMachineFollowsTheTargetsParameters) {
    auto& probe = root->AddComponent<StandUpProbe>();
    Animator::RegisterEventHandler<StandUpProbe>("OnStandUpOver", &StandUpProbe::OnStandUpOver);
    engine.RunFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    animator->SetFloat("Speed", 1.5f);  // fleeing
    engine.RunFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    // Taken after the frame that entered Run, so whatever that frame advanced drops out of the
    // difference. The span must stay inside one cycle, since normalized time wraps in a loop.
    const float before = animator->GetCurrentStateNormalizedTime();
    engine.RunFrames(6);  // a tenth of a second: a fifth of a stride at fleeing speed
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime() - before, 0.2f, 0.01f);
    animator->SetFloat("Speed", 0.0f);
    // A third of a second, which has to cover both the change of state and its whole fade, or
    // IsInTransition would still be true.
    engine.RunFrames(20);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_FALSE(animator->IsInTransition());

    animator->SetBool("Shaking", true);
    engine.RunFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Shaking");
    animator->SetBool("Shaking", false);
    engine.RunFrames(20);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    // Standing up: played by code, calls OnStandUpOver once at its end, then idles.
    animator->Play("GettingUp");
    // At 60 frames a second, 89 frames reach 1.483 s, just short of the end at 1.5 s; the next
    // frame gets there and fires the event.
    engine.RunFrames(89);
    EXPECT_EQ(probe.calls, 0);
    engine.RunFrame();
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    // Two seconds of idling, long enough to show that the end event does not fire again after the
    // state has been left.
    engine.RunFrames(120);
    EXPECT_EQ(probe.calls, 1);
    // A second stand-up calls it once more: the receivers of the first are not called again.
    animator->Play("GettingUp");
    engine.RunFrames(90);
    EXPECT_EQ(probe.calls, 2);
}

TEST(FigureClipsGeneratorTest, AssetsMatchTheirGenerator) {
    // A shell that cannot find python3 returns a non-zero status, so the test is skipped on such
    // machines and does not fail.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    // The single quotes keep a path with spaces in one piece when the shell splits the command.
    const std::string command = "python3 '" + (Repo / "tools" / "animations" / "figure_clips.py").string() + "' --check";
    // std::system gives a wait status, not the plain exit code; zero still means that the script
    // ran and exited with 0.
    EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/animations/figure_clips.py and commit its output";
}
