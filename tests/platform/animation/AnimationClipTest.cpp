/*
 * Checks that animation clips are read from JSON and sampled correctly. Most tests build a clip
 * from text in memory, find a bone's curve by name and sample it into a pose; ClipTime maps a
 * playing time into the clip before sampling. The last two tests go through files instead, where
 * clips are shared by a cache and may be checked against a rig's names. Faulty data is expected to
 * give an exact message that names the file and the field.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/core/MathUtil.h"
#include "tests/platform/animation/AnimationTestData.h"

using namespace platform;
using animtest::DataErrorOf;
using animtest::Parse;

namespace {

std::shared_ptr<const AnimationClip> Clip(const std::string& json) { return AnimationClip::FromData(Parse(json), "Test"); }

// The bone must have a curve in the clip: FindCurve gives -1 for an unknown one, which the cast
// would turn into a huge index. Without a cursor, nothing is carried over from earlier samples.
BonePose Sample(const AnimationClip& clip, const std::string& bone, float t, std::uint16_t* cursor = nullptr) {
    BonePose pose{glm::vec3(-7.0f), Mathf::Euler(11, 22, 33)};  // sentinel for untouched channels
    clip.SampleCurve(static_cast<std::size_t>(clip.FindCurve(bone)), t, pose, cursor);
    return pose;
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so a tolerance of 1e-5 lets through about half a
// degree.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << "angle " << Mathf::Angle(a, b);
}

}  // namespace

TEST(AnimationClipTest, LinearPositionsAtBetweenAndOutsideKeys) {
    auto clip = Clip(R"({"curves": [{"bone": "Hips", "position": {"keys": [[0.5, 0, 0, 0], [1, 1, 2, 0], [2, 1, 2, 4]]}}]})");
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);  // the last key's time
    struct Case {
        float t;
        glm::vec3 expected;
    };
    // Between keys the value follows the share of the time gone: 0.75 is halfway from 0.5 to 1 and
    // gives (0.5, 1, 0), and 1.25 is a quarter of the way from 1 to 2, so z is a quarter of 4.
    const Case cases[] = {
        {0.0f, {0, 0, 0}},   // before the first key: held
        {0.5f, {0, 0, 0}},   // at a key
        {0.75f, {0.5f, 1, 0}},
        {1.0f, {1, 2, 0}},
        {1.25f, {1, 2, 1}},
        {2.0f, {1, 2, 4}},
        {3.0f, {1, 2, 4}},   // after the last key: held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const BonePose pose = Sample(*clip, "Hips", c.t);
        ExpectNear(pose.position, c.expected);
        ExpectSameRotation(pose.rotation, Mathf::Euler(11, 22, 33));  // no rotation curve: left alone
    }
}

TEST(AnimationClipTest, RotationsSlerpTheShortWay) {
    auto clip = Clip(R"({"curves": [
        {"bone": "Spine", "rotation": {"keys": [[0, 0, 0, 0], [1, 0, 90, 0], [2, 0, 170, 0], [3, 0, -170, 0]]}}]})");
    ExpectSameRotation(Sample(*clip, "Spine", 0.5f).rotation, Mathf::Euler(0, 45, 0));
    ExpectSameRotation(Sample(*clip, "Spine", 1.0f).rotation, Mathf::Euler(0, 90, 0));
    // A quarter of the way from 90 to 170 degrees is 90 + 0.25 * 80 = 110.
    ExpectSameRotation(Sample(*clip, "Spine", 1.25f).rotation, Mathf::Euler(0, 110, 0));
    // 170 to -170 passes through 180, not back through 0.
    ExpectSameRotation(Sample(*clip, "Spine", 2.5f).rotation, Mathf::Euler(0, 180, 0));
    ExpectNear(Sample(*clip, "Spine", 0.5f).position, glm::vec3(-7.0f));  // no position curve
    const glm::quat mid = Sample(*clip, "Spine", 0.3f).rotation;
    // Blending the four components without normalizing would shorten the quaternion between keys,
    // and the angle checks alone could miss a small loss.
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-5f);
}

TEST(AnimationClipTest, SmoothPositionsPassThroughKeysAndEaseAtTheEnds) {
    auto clip = Clip(R"({"curves": [{"bone": "Hips", "position": {"interpolation": "smooth",
        "keys": [[0, 0, 0, 0], [1, 1, 0, 0], [2, 0, 0, 0]]}}]})");
    ExpectNear(Sample(*clip, "Hips", 1.0f).position, {1, 0, 0});
    // Flat ends, zero tangent at the peak: each half is a smoothstep.
    EXPECT_NEAR(Sample(*clip, "Hips", 0.25f).position.x, 0.15625f, 1e-5f);
    // Smoothstep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. The second half mirrors the
    // first, so 0.25 s before the end gives the same value.
    EXPECT_NEAR(Sample(*clip, "Hips", 1.75f).position.x, 0.15625f, 1e-5f);
    // A seamless loop keeps moving through its ends instead of stopping there
    // (flat ends would give 0.028 at 0.1 s from either end).
    auto loop = Clip(R"({"loop": true, "curves": [{"bone": "Hips", "position": {"interpolation": "smooth",
        "keys": [[0, 0, 0, 0], [1, 1, 0, 0], [2, 0, 0, 0], [3, -1, 0, 0], [4, 0, 0, 0]]}}]})");
    // The tangent at the seam uses the neighbours on both sides of it, (1 - (-1)) / 2 = 1. At 0.1
    // s that slope adds 0.081 to the 0.028 of the flat curve, which makes 0.109; the other end
    // mirrors it with a minus sign.
    EXPECT_NEAR(Sample(*loop, "Hips", 0.1f).position.x, 0.109f, 1e-4f);
    EXPECT_NEAR(Sample(*loop, "Hips", 3.9f).position.x, -0.109f, 1e-4f);
}

TEST(AnimationClipTest, ClipTimeWrapsLoopsAndClampsTheRest) {
    // The single key lies at time 0, so the length of 2 has to come from the "length" field.
    auto loop = Clip(R"({"loop": true, "length": 2, "curves": [{"bone": "Hips", "position": {"keys": [[0, 0, 0, 0]]}}]})");
    auto once = Clip(R"({"length": 2, "curves": [{"bone": "Hips", "position": {"keys": [[0, 0, 0, 0]]}}]})");
    EXPECT_FLOAT_EQ(loop->ClipTime(2.5f), 0.5f);
    // A plain remainder would leave -0.5 negative; the wrap has to count back from the end, 2 -
    // 0.5 = 1.5.
    EXPECT_FLOAT_EQ(loop->ClipTime(-0.5f), 1.5f);
    EXPECT_FLOAT_EQ(once->ClipTime(2.5f), 2.0f);
    EXPECT_FLOAT_EQ(once->ClipTime(-1.0f), 0.0f);
}

// A cursor remembers where the last search ended. It may save time but must not change the result,
// so each time is sampled with it and without it. Position and rotation have different key times,
// so a position found for one channel would be wrong for the other.
TEST(AnimationClipTest, CachedCursorMatchesAFreshSearchAcrossLoopsAndJumps) {
    auto clip = Clip(R"({"loop": true, "curves": [{"bone": "Hips",
        "position": {"interpolation": "smooth", "keys": [[0, 0, 0, 0], [0.3, 1, 0, 0], [0.5, 1, 1, 0], [0.9, 0, 2, 1], [1, 0, 0, 0]]},
        "rotation": {"keys": [[0, 0, 0, 0], [0.25, 30, 0, 0], [0.5, 0, 60, 0], [0.75, 0, 0, 90], [1, 0, 0, 0]]}}]})");
    // Declared outside the loop so that each sample starts from what the previous one left; fresh
    // zeros each time would hide a stale cursor.
    std::uint16_t cursor[2] = {0, 0};
    // Forward through two cycles, then jumps back and forward as Play would.
    std::vector<float> times;
    for (int i = 0; i < 130; ++i) times.push_back(clip->ClipTime(i * 0.017f));
    // These include steps backwards, where a cursor that just moves forward would fail, and both
    // ends of the clip, 0 and 1.
    for (float t : {0.95f, 0.1f, 0.6f, 0.2f, 0.99f, 0.0f, 1.0f}) times.push_back(t);
    for (float t : times) {
        SCOPED_TRACE(t);
        const BonePose cached = Sample(*clip, "Hips", t, cursor);
        const BonePose fresh = Sample(*clip, "Hips", t);
        ExpectNear(cached.position, fresh.position);
        ExpectSameRotation(cached.rotation, fresh.rotation);
    }
}

// The events are listed out of order on purpose, and the later one lies exactly on the clip's
// length, which is allowed. Without a list of names to check against, a curve for any bone is
// kept.
TEST(AnimationClipTest, EventsAreSortedAndUnknownBonesKept) {
    auto clip = Clip(R"({"length": 1.5, "curves": [{"bone": "Tail", "rotation": {"keys": [[0, 0, 0, 0]]}}],
        "events": [{"name": "OnStandUpOver", "time": 1.5}, {"name": "Step", "time": 0.25}]})");
    ASSERT_EQ(clip->Events().size(), 2u);
    EXPECT_EQ(clip->Events()[0].name, "Step");
    EXPECT_EQ(clip->Events()[1].name, "OnStandUpOver");
    EXPECT_GE(clip->FindCurve("Tail"), 0);
    EXPECT_EQ(clip->FindCurve("Hips"), -1);
    EXPECT_FALSE(clip->IsLooping());
}

TEST(AnimationClipTest, BadDataNamesFileAndField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Some limits are easy to miss here. Two keys at the same time are refused, as there is no
    // span to blend over. 1e300 is a valid double but too large for a float. One bone's position
    // and rotation belong in one curve entry. A lone key at time 0 with no "length" gives a clip
    // of no duration.
    const Case cases[] = {
        {R"({"curves": [{"bone": "Hips", "position": {"keys": [[0, 0, 0, 0], [0.5, 1, 1, 1], [0.5, 2, 2, 2]]}}]})",
         "clip.json: curves[0].position.keys[2]: time 0.5 does not come after 0.5"},
        {R"({"curves": [{"bone": "Hips", "rotation": {"keys": [[0.2, 0, 0, 0], [0.1, 1, 1, 1]]}}]})",
         "clip.json: curves[0].rotation.keys[1]: time 0.1 does not come after 0.2"},
        {R"({"curves": [{"bone": "Hips", "rotation": {"keys": []}}]})", "clip.json: curves[0].rotation.keys: has no keys"},
        {R"({"curves": [{"bone": "Hips"}]})",
         "clip.json: curves[0]: animates nothing: give it position or rotation keys"},
        {R"({"curves": [{"bone": "Hips", "position": {"keys": [[0, 1, "2", 3]]}}]})",
         "clip.json: curves[0].position.keys[0]: must be [time, x, y, z] with numbers only"},
        {R"({"curves": [{"bone": "Hips", "position": {"keys": [[0, 1, 2]]}}]})",
         "clip.json: curves[0].position.keys[0]: must be [time, x, y, z]"},
        {R"({"curves": [{"bone": "Hips", "position": {"keys": [[0, 1e300, 2, 3]]}}]})",
         "clip.json: curves[0].position.keys[0]: has a number out of range"},
        {R"({"curves": [{"bone": "Hips", "position": {"keys": [[-1, 0, 0, 0]]}}]})",
         "clip.json: curves[0].position.keys[0]: time -1 is before the clip's start"},
        {R"({"length": 1, "curves": [{"bone": "Hips", "position": {"keys": [[0, 0, 0, 0], [1.5, 0, 0, 0]]}}]})",
         "clip.json: curves[0].position.keys[1]: time 1.5 is past the clip's length 1"},
        {R"({"curves": [{"bone": "Hips", "position": {"interpolation": "bouncy", "keys": [[0, 0, 0, 0]]}}]})",
         "clip.json: curves[0].position.interpolation: must be \"linear\" or \"smooth\", not \"bouncy\""},
        {R"({"curves": [{"bone": "Hips", "position": {"keys": [[1, 0, 0, 0]]}}, {"bone": "Hips", "rotation": {"keys": [[0, 0, 0, 0]]}}]})",
         "clip.json: curves[1].bone: \"Hips\" already has a curve"},
        {R"({"curves": [{"bone": "Hips", "position": {"keys": [[0, 0, 0, 0]]}}]})",
         "clip.json: must be longer than 0 seconds"},
        {R"({"length": 1, "events": [{"name": "Late", "time": 1.25}]})",
         "clip.json: events[0].time: 1.25 lies outside the clip (0 to 1)"},
        {R"({"length": "long"})", "clip.json: length: must be a number, not a text"},
    };
    for (const Case& c : cases) {
        // The whole message is compared, so rewording an error in the loader means changing the
        // table too.
        EXPECT_EQ(DataErrorOf([&] { Clip(c.json); }), c.message) << c.json;
    }
}

TEST(AnimationClipTest, LoadSharesOneClipPerFileAndNamesItAfterTheFile) {
    animtest::TempFolder folder;
    const auto file = folder.Write("Wave.json", R"({"loop": true, "curves": [{"bone": "Head", "rotation": {"keys": [[0, 0, 0, 0], [1, 0, 10, 0]]}}]})");
    auto a = AnimationClip::Load(file);
    auto b = AnimationClip::Load(file);
    // Equal addresses show that the second load returned the shared clip instead of reading an
    // equal copy.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->Name(), "Wave");
    EXPECT_TRUE(a->IsLooping());
    const auto missing = folder.Path() / "Nothing.json";
    EXPECT_EQ(DataErrorOf([&] { AnimationClip::Load(missing); }), missing.string() + ": is missing");
}

// Read with the rig's names, a clip may animate only its bones and call only
// handled events; an unchecked read of the same file cached earlier lets
// nothing through.
TEST(AnimationClipTest, WithClipNamesUnknownBonesAndEventsAreRefused) {
    // The first list holds the bones a clip may animate, the second the events it may call.
    const ClipNames names{{"Hips", "Head"}, {"OnStandUpOver"}};
    animtest::TempFolder folder;
    const auto tail = folder.Write("Tail.json", R"({"length": 1, "curves": [
        {"bone": "Hips", "rotation": {"keys": [[0, 0, 0, 0]]}}, {"bone": "Tail", "rotation": {"keys": [[0, 0, 0, 0]]}}]})");
    const auto renamed = folder.Write("Renamed.json", R"({"length": 1, "events": [{"name": "OnStandUpDone", "time": 1}]})");
    const auto good = folder.Write("Good.json", R"({"length": 1, "curves": [{"bone": "Head", "rotation": {"keys": [[0, 0, 0, 0]]}}],
        "events": [{"name": "OnStandUpOver", "time": 1}]})");
    // This load has to come first: it puts the clip in the cache, so the checked load below proves
    // that a cached clip is still tested against the names.
    ASSERT_TRUE(AnimationClip::Load(tail));  // unchecked: kept, as before
    EXPECT_EQ(DataErrorOf([&] { AnimationClip::Load(tail, &names); }),
              tail.string() + ": curves[1].bone: \"Tail\" is not a bone of the rig (known: Hips, Head)");
    EXPECT_EQ(DataErrorOf([&] { AnimationClip::Load(renamed, &names); }),
              renamed.string() + ": events[0].name: \"OnStandUpDone\" is not an event anyone handles (known: OnStandUpOver)");
    EXPECT_EQ(AnimationClip::Load(good, &names)->Events().size(), 1u);
}
