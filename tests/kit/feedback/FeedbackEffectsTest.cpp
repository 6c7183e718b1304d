// The tooltips' and effects' timings, and that a new Show really stops the
// one in progress. Tweens advance once per frame, 1/60 s headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/feedback/EmojiconTooltip.h"
#include "kit/feedback/FloatingAnimation.h"
#include "kit/feedback/HumanoidAnimationController.h"
#include "kit/feedback/MessageTooltip.h"
#include "kit/feedback/ScreenWrongActionFeedback.h"
#include "kit/feedback/SpriteWaveEffect.h"
#include "kit/feedback/VideoHandController.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"

namespace {

using namespace platform;
using namespace KeldoGames::Kit;

// Every test gets its own engine. Run adds a half before the cast so that a product just under a
// whole number isn't cut down a frame: 0.2 s is 12 frames, 0.35 s is 21.
class FeedbackTest : public ::testing::Test {
protected:
    // Runs frames for about `seconds` of game time.
    void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    Engine engine;
};

// Holds a red border with a peak alpha of 0.8, a 0.2 s fade-in and a 1 s fade-out; the times in
// the tests below are chosen around these values.
class ScreenBorderTest : public FeedbackTest {
protected:
    ScreenBorderTest() {
        Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
        border = &UIFactory::CreatePanel(canvas.GetTransform(), "Border", {0.5f, 0.5f}, {0, 0}, {100, 100},
                                         Color::Red());
        engine.BeginBuild();
        feedback = &engine.CreateGameObject("Feedback").AddComponent<ScreenWrongActionFeedback>();
        feedback->SetBorder(border);
        feedback->_borderMaxAlpha = 0.8f;
        feedback->_showDuration = 0.2f;
        feedback->_hideDuration = 1.0f;
        engine.EndBuild();
        engine.RunFrame();  // Start: the border is hidden
    }
    Image* border;
    ScreenWrongActionFeedback* feedback;
};

TEST_F(ScreenBorderTest, StartsHiddenAndStrongShowStaysAtTheTop) {
    EXPECT_EQ(border->color.a, 0.0f);
    EXPECT_EQ(border->color.r, 1.0f);  // its colour kept
    EXPECT_EQ(ScreenWrongActionFeedback::Instance(), feedback);
    // An argument above 1 must not lift the alpha past _borderMaxAlpha: 1.5 still ends at 0.8, and
    // without a Hide it stays there.
    feedback->Show(1.5f);
    Run(3.0f);
    EXPECT_NEAR(border->color.a, 0.8f, 1e-5f);
}

// The checks fall at 0.2 s (the peak), 0.7 s (halfway through the fade-out) and 1.25 s. Fade-in
// and fade-out take 1.2 s together, so a pause of more than about 0.05 s between them would leave
// some alpha at the last check.
TEST_F(ScreenBorderTest, ShowAndHideFadesOutWithoutPause) {
    feedback->ShowAndHide();
    Run(0.2f);
    EXPECT_NEAR(border->color.a, 0.8f, 0.02f);
    Run(0.5f);
    EXPECT_GT(border->color.a, 0.05f);  // on its way out
    EXPECT_LT(border->color.a, 0.75f);
    Run(0.55f);
    EXPECT_EQ(border->color.a, 0.0f);
}

TEST_F(ScreenBorderTest, ShowStopsAHideInProgress) {
    feedback->Show();
    Run(0.5f);
    feedback->Hide();
    Run(0.1f);
    EXPECT_LT(border->color.a, 0.8f);
    feedback->Show();
    // The interrupted fade-out had 0.9 s left, so 1.5 s is long enough for it to pull the alpha
    // down if it had survived.
    Run(1.5f);
    EXPECT_NEAR(border->color.a, 0.8f, 1e-5f) << "the earlier fade-out kept running";
}

// The target is a box 2 wide, 1 high and 3 deep. The three different sizes let a test tell which
// axis the effect has used.
class SpriteWaveTest : public FeedbackTest {
protected:
    SpriteWaveTest() {
        GameObject& box = engine.CreateGameObject("Box");
        box.GetTransform().SetPosition({5, 0.5f, -2});
        box.GetTransform().SetLocalScale({2, 1, 3});
        target = &box.AddComponent<MeshRenderer>(BuiltinMesh::Box, Material::Create("Box", Color::White()));
        engine.BeginBuild();
        GameObject& effect = engine.CreateGameObject("Wave");
        // The ring has to be made before the mask, since the tests find them as child 0 and child
        // 1 of the effect.
        GameObject& ring = engine.CreateGameObject("Ring", &effect.GetTransform());
        GameObject& mask = engine.CreateGameObject("Mask", &effect.GetTransform());
        wave = &effect.AddComponent<SpriteWaveEffect>();
        wave->SetViews(&ring.AddComponent<SpriteRenderer>(), &ring, &mask);
        wave->_fromColor = Color::White();
        wave->_toColor = Color::Blue().WithAlpha(0.0f);
        engine.EndBuild();
    }
    GameObject& Effect() { return wave->GetGameObject(); }
    MeshRenderer* target;
    SpriteWaveEffect* wave;
};

TEST_F(SpriteWaveTest, RestsInactiveAndIgnoresAMissingTarget) {
    EXPECT_FALSE(Effect().IsActiveSelf());
    // The instance is registered even though its object rests inactive, so callers can reach it
    // before the first wave.
    EXPECT_EQ(SpriteWaveEffect::Instance(), wave);
    wave->Show();  // no default target
    EXPECT_FALSE(Effect().IsActiveSelf());
}

TEST_F(SpriteWaveTest, RingSurroundsTheFootprintAndWidens) {
    wave->Show(target);
    EXPECT_TRUE(Effect().IsActiveSelf());
    const glm::vec3 at = Effect().GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(at, glm::vec3(5, 0.5f, -2)), 0.0f, 1e-5f);
    const glm::vec3 ring = Effect().GetTransform().GetChild(0)->GetLocalScale();
    const glm::vec3 mask = Effect().GetTransform().GetChild(1)->GetLocalScale();
    // The box's x and z sizes become the sprite's local x and y. The mask covers exactly 2 by 3,
    // and the ring is 0.6 larger each way, which leaves a band 0.3 wide on every side.
    EXPECT_NEAR(ring.x, 2.6f, 1e-4f);
    EXPECT_NEAR(ring.y, 3.6f, 1e-4f);
    EXPECT_NEAR(mask.x, 2.0f, 1e-4f);
    EXPECT_NEAR(mask.y, 3.0f, 1e-4f);
    // The ring and mask keep their sizes while the parent grows from 1 to 1.1, so the widening is
    // read from the effect's own scale.
    Run(0.5f);
    const float midway = Effect().GetTransform().GetLocalScale().x;
    EXPECT_GT(midway, 1.0f);
    EXPECT_LT(midway, 1.1f);
    Run(0.55f);
    EXPECT_FALSE(Effect().IsActiveSelf());
    // The scale is left at its end value when the wave hides, so the next Show has to set it back.
    EXPECT_NEAR(Effect().GetTransform().GetLocalScale().x, 1.1f, 1e-4f);
}

// A wave is over within 1.05 s, as the test above shows. At 1.2 s the first one would have hidden
// the object, while the second is 0.6 s old and must still be visible; at 1.1 s of its own time it
// has to be gone.
TEST_F(SpriteWaveTest, SecondShowPlaysToItsOwnEnd) {
    wave->Show(target);
    Run(0.6f);
    wave->Show(target);
    EXPECT_EQ(Effect().GetTransform().GetLocalScale().x, 1.0f);
    Run(0.6f);  // past the end of the first wave
    EXPECT_TRUE(Effect().IsActiveSelf()) << "the first wave's end hid the second";
    Run(0.5f);
    EXPECT_FALSE(Effect().IsActiveSelf());
}

// The text sits on a child of the bubble, so the bubble's scale carries it along. Scale reads just
// x as the measure of the pop-up.
class MessageTooltipTest : public FeedbackTest {
protected:
    MessageTooltipTest() {
        engine.BeginBuild();
        GameObject& bubble = engine.CreateGameObject("Bubble");
        text = &engine.CreateGameObject("Text", &bubble.GetTransform()).AddComponent<TextMesh>();
        tooltip = &bubble.AddComponent<MessageTooltip>();
        tooltip->SetMessageText(text);
        engine.EndBuild();
    }
    float Scale() const { return tooltip->GetTransform().GetLocalScale().x; }
    TextMesh* text;
    MessageTooltip* tooltip;
};

TEST_F(MessageTooltipTest, EmptySequencePopsWaitsAndShrinks) {
    EXPECT_EQ(Scale(), 0.0f);
    Sequence s = tooltip->ShowMessageSequence({});
    // With no messages there remain a 0.2 s pop-up, a 0.3 s wait and a 0.2 s shrink, 0.7 s in all.
    // The checks below fall at 0.35 s, inside the wait, and at 0.75 s, just after the end.
    EXPECT_NEAR(s.Duration(), 0.2f + 1.5f * 0.2f + 0.2f, 1e-4f);
    Run(0.35f);
    EXPECT_NEAR(Scale(), 1.3f, 1e-4f);
    Run(0.4f);
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(MessageTooltipTest, MessageIsTypedThenReadThenCleared) {
    const std::string message = "twenty characters!!!";
    // The timings below hold for 20 characters. The text is plain ASCII, so its UTF-16 length
    // equals the byte count that size() returns further down.
    ASSERT_EQ(MessageTooltip::Utf16Length(message), 20u);
    const std::vector<std::string> messages{message};
    Sequence s = tooltip->ShowMessageSequence(messages);
    // 0.5 s of pop-up and pause, 1.6 s of typing, 1.7 s of reading, 0.2 s shrink.
    EXPECT_NEAR(s.Duration(), 0.5f + 1.6f + 1.7f + 0.2f, 1e-4f);
    // Typing runs from 0.5 to 2.1 s, 0.08 s a character, so at 1.3 s about 10 of the 20 are there.
    // The later checks fall at 2.2 s and 3.75 s, both while reading, and at 3.95 s, during the
    // shrink, when the text is already empty.
    Run(0.5f + 0.8f);
    EXPECT_NEAR(static_cast<float>(text->GetText().size()), 10.0f, 1.0f);
    Run(0.9f);
    EXPECT_EQ(text->GetText(), message);
    Run(1.55f);
    EXPECT_EQ(text->GetText(), message);
    Run(0.2f);
    EXPECT_EQ(text->GetText(), "");
}

TEST_F(MessageTooltipTest, NewSequenceStopsTheOneInProgress) {
    const std::vector<std::string> first{"first message here"}, second{"and here is the second"};
    tooltip->ShowMessageSequence(first);
    Run(1.0f);
    tooltip->ShowMessageSequence(second);
    // The second message has 22 characters, so at 0.08 s each it is fully typed about 2.3 s after
    // its own start. The check at 3.2 s finds it whole and the bubble still open.
    Run(3.2f);  // the first one would have emptied the text and shrunk by now
    EXPECT_NEAR(Scale(), 1.3f, 1e-4f);
    EXPECT_EQ(text->GetText(), second[0]);
}

// Hide comes 0.1 s into the pop-up, before it is complete. The callback of the stopped Show must
// not run, or its caller would act on a bubble that is already closing.
TEST_F(MessageTooltipTest, HideDuringShowWins) {
    bool shown = false, hidden = false;
    tooltip->Show([&] { shown = true; });
    Run(0.1f);
    tooltip->Hide([&] { hidden = true; });
    Run(0.5f);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(Scale(), 0.0f);
}

// Make replaces the pointers below with those of the newest tooltip, so a test can build another
// and go on using the same names. The frame run in the constructor gives the tests a tooltip that
// has already reset itself.
class EmojiconTooltipTest : public FeedbackTest {
protected:
    EmojiconTooltipTest() {
        Make(true);
        engine.RunFrame();
    }
    // A tooltip built as a scene builds it; `active`: its object starts active.
    void Make(bool active) {
        engine.BeginBuild();
        GameObject& root = engine.CreateGameObject("Emoji");
        // The active state is set before the component is added, so with false the tooltip is not
        // enabled until something activates its object.
        root.SetActive(active);
        bubble = &engine.CreateGameObject("Bubble", &root.GetTransform()).AddComponent<SpriteRenderer>();
        icon = &engine.CreateGameObject("Icon", &root.GetTransform()).AddComponent<SpriteRenderer>();
        tooltip = &root.AddComponent<EmojiconTooltip>();
        tooltip->SetViews(bubble, icon);
        tooltip->_showDuration = 0.2f;
        tooltip->_idleDuration = 1.0f;
        tooltip->_hideDuration = 0.3f;
        tooltip->_scaleFactor = 1.5f;
        happy = std::make_shared<Sprite>();
        // Happy has a single icon, so whichever way one is picked the result is known. Sad has no
        // entry, which the restart test relies on.
        tooltip->_emojiGroupContainer = {{EmojiconReactionType::Happy, {happy}}};
        engine.EndBuild();
    }
    float BubbleScale() const { return bubble->GetTransform().GetLocalScale().x; }
    SpriteRenderer* bubble;
    SpriteRenderer* icon;
    EmojiconTooltip* tooltip;
    SpritePtr happy;
};

TEST_F(EmojiconTooltipTest, PopsStaysFadesAndHides) {
    EXPECT_FALSE(tooltip->GetGameObject().IsActiveSelf());
    Sequence s = tooltip->Show(EmojiconReactionType::Happy);
    // 0.2 s of pop-up, 1.0 s of rest and 0.3 s of fade make 1.5 s. The checks come at 0.25 s, just
    // after the pop-up, and at 1.55 s, just after the end.
    EXPECT_NEAR(s.Duration(), 1.5f, 1e-4f);
    EXPECT_EQ(icon->sprite, happy);
    Run(0.25f);
    EXPECT_NEAR(BubbleScale(), 1.5f, 1e-4f);
    EXPECT_NEAR(icon->color.a, 1.0f, 1e-4f);
    Run(1.3f);
    EXPECT_EQ(icon->color.a, 0.0f);
    EXPECT_FALSE(tooltip->GetGameObject().IsActiveSelf());
}

// Shown in the frame it was made, before its first frame ran; and made with its
// object off, so that the show itself first enables it.
TEST_F(EmojiconTooltipTest, ShowsInTheFrameItWasMade) {
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "made active" : "made inactive");
        // No frame runs between Make and Show. A reset that came late, in the first frame or on
        // the enabling that Show causes, would hide the tooltip again, and the checks after 0.25 s
        // would catch it.
        Make(active);
        if (active) {
            EXPECT_FALSE(tooltip->GetGameObject().IsActiveSelf());  // reset on its first enable
        }
        tooltip->Show(EmojiconReactionType::Happy);
        Run(0.25f);
        EXPECT_TRUE(tooltip->GetGameObject().IsActiveSelf());
        EXPECT_NEAR(BubbleScale(), 1.5f, 1e-4f);
        EXPECT_EQ(icon->sprite, happy);
    }
}

TEST_F(EmojiconTooltipTest, SecondShowRestartsFromAResetBubbleAndEmptyTypeHasNoIcon) {
    tooltip->Show(EmojiconReactionType::Happy);
    Run(0.5f);
    tooltip->Show(EmojiconReactionType::Sad);  // no icons for Sad
    EXPECT_TRUE(tooltip->GetGameObject().IsActiveSelf());
    // Checked before the next frame, so the reset has to happen inside Show itself. The Happy icon
    // must go too, or it would appear in the Sad bubble.
    EXPECT_EQ(BubbleScale(), 0.0f);
    EXPECT_EQ(icon->sprite, nullptr);
    // This is 1.7 s after the first Show, past its 1.5 s, but exactly 1.2 s into the second, where
    // the rest ends and the fade begins. A longer run would find the bubble's alpha already below
    // 1.
    Run(1.2f);  // the first show would have ended by now
    EXPECT_TRUE(tooltip->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(bubble->color.a, 1.0f, 1e-4f);
}

TEST_F(FeedbackTest, HumanoidSpeedFromMovementKeepsItsValueWhenTimeStands) {
    GameObject& go = engine.CreateGameObject("Walker");
    HumanoidAnimationController& animation = go.AddComponent<HumanoidAnimationController>();
    engine.RunFrame();
    EXPECT_EQ(animation.Speed(), 0.0f);  // standing, no body
    go.GetTransform().Translate({0.05f, 0, 0});
    engine.RunFrame();
    // 0.05 units in one frame of 1/60 s is a speed of 3.
    EXPECT_NEAR(animation.Speed(), 3.0f, 1e-3f);
    // At time scale 0 a frame takes no game time, so distance over time has no value although the
    // object moves. The last speed has to stay, not turn infinite or fall to 0.
    Time::SetTimeScale(0.0f);
    go.GetTransform().Translate({0.05f, 0, 0});
    engine.RunFrame();
    EXPECT_NEAR(animation.Speed(), 3.0f, 1e-3f);
}

TEST_F(FeedbackTest, FloatingAnimationSwingsThereAndBack) {
    GameObject& go = engine.CreateGameObject("Float");
    go.GetTransform().SetLocalPosition({1, 2, 3});
    FloatingAnimation& floating = go.AddComponent<FloatingAnimation>();
    // The fields are set after the component is added but before the first frame, in time for its
    // Start.
    floating._direction = {0, 1, 0};
    floating._moveAmount = 0.5f;
    Run(0.6f);  // Start in the first frame, its tween moving from that frame on
    // The swing goes from the starting y of 2 by 0.5 along the direction, reaching 2.5 after 0.6 s
    // and returning after another 0.6 s.
    EXPECT_NEAR(go.GetTransform().GetLocalPosition().y, 2.5f, 0.001f);
    Run(0.6f);
    EXPECT_NEAR(go.GetTransform().GetLocalPosition().y, 2.0f, 0.02f);
    EXPECT_TRUE(floating.IsFloating());
}

// The using-declarations make the base's input handlers public, so a test can raise a tap or a
// release directly, without real pointer input.
class FakeSource : public AbstractInputController {
public:
    using AbstractInputController::OnRelease;
    using AbstractInputController::OnTap;
};

TEST_F(FeedbackTest, HandTiltsOnPressAndFollowsThePointer) {
    GameObject& cam = engine.CreateGameObject("Camera");
    cam.AddComponent<Camera>();
    // The camera and the pointer source exist before the hand is built, and the test hands it
    // neither of them.
    FakeSource& source = engine.CreateGameObject("Pointer").AddComponent<FakeSource>();
    engine.BeginBuild();
    GameObject& handRoot = engine.CreateGameObject("Hand");
    GameObject& view = engine.CreateGameObject("View", &handRoot.GetTransform());
    GameObject& circle = engine.CreateGameObject("Circle", &handRoot.GetTransform());
    // The circle starts at scale 0, so the 0.058 seen after the press comes from the press alone,
    // and the release must bring it back to 0.
    circle.GetTransform().SetLocalScale(glm::vec3(0.0f));
    handRoot.AddComponent<VideoHandController>().SetViews(&view, &circle);
    engine.EndBuild();
    source.OnTap({});
    Run(0.25f);
    EXPECT_NEAR(Mathf::EulerAngles(view.GetTransform().GetLocalRotation()).x, 30.0f, 0.01f);
    EXPECT_NEAR(circle.GetTransform().GetLocalScale().x, 0.058f, 1e-5f);
    source.OnRelease({});
    Run(0.25f);
    EXPECT_NEAR(Mathf::Angle(view.GetTransform().GetLocalRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.01f);
    EXPECT_EQ(circle.GetTransform().GetLocalScale().x, 0.0f);
    // The pointer sits at the screen's centre (0, 0 is a corner; here the
    // default pointer is at the lower-left): the hand ends 5 in front of the camera.
    Run(2.0f);
    // The z of 5 is the distance in front of the camera at which the screen point is taken.
    const glm::vec3 goal = cam.GetComponent<Camera>()->ScreenToWorldPoint({0, 0, 5});
    EXPECT_NEAR(glm::distance(handRoot.GetTransform().GetPosition(), goal), 0.0f, 1e-3f);
}

}  // namespace
