/*
 * Drives progress bars frame by frame in a real engine and reads the result off the sliders, the
 * object scale or the ring material. The linear cases share a fixture: Make builds the canvas, the
 * sliders and the bar, a call on the bar starts a slide, and Seconds advances the engine so the
 * slide can run. Nothing moves between engine frames, so a check straight after a call sees the
 * immediate effect and a check after Seconds sees the animated one. The radial case builds its own
 * engine and follows one shader property through jumps, sweeps and interruptions.
 */
#include <gtest/gtest.h>

#include "framework/ui/InGameLinearAbstractProgressBar.h"
#include "framework/ui/InGameRadialAbstractProgressBar.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIFactory.h"

using namespace platform;
using namespace KeldoGames;

namespace {

// A bar object on a canvas with a back and a front slider, 60 frames a second.
class LinearBarTest : public ::testing::Test {
protected:
    // The sliders must exist before the bar is added, because the settings hand it their
    // addresses. Call this before reading back or front, which are null until then. The defaults
    // give a visible two-layer bar starting at zero.
    InGameLinearAbstractProgressBar& Make(bool oneLayer = false, float start = 0.0f, bool hideAtStart = false) {
        Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
        RectTransform& root = UIFactory::CreateRect(canvas.GetTransform(), "Bar", {0.5f, 0.5f}, {0, 0}, {400, 40});
        back = &UIFactory::CreateBar(root.GetTransform(), "Back", {0.5f, 0.5f}, {0, 0}, {400, 40}, Color::Gray(), Color::White());
        front = &UIFactory::CreateBar(root.GetTransform(), "Front", {0.5f, 0.5f}, {0, 0}, {400, 40}, Color::Clear(), Color::Green());
        InGameLinearAbstractProgressBar::Settings s;
        s.backSlider = back;
        s.frontSlider = front;
        s.useOneLayer = oneLayer;
        s.currentValue = start;
        s.hideAtStart = hideAtStart;
        return root.GetGameObject().AddComponent<InGameLinearAbstractProgressBar>(s);
    }
    // Adding half a frame before the cast rounds to the nearest frame count, so a float product
    // landing just under a whole number does not lose a frame: 0.15 s gives 9.5, cut to 9 frames.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    // GoogleTest builds a new fixture for each test, so each one starts with a fresh engine and no
    // tweens carry over from another.
    Engine engine;
    Slider* back = nullptr;
    Slider* front = nullptr;
};

}  // namespace

// On a rise the back slider jumps to the target while the front waits 0.4 s. The gap of 0.3 then
// takes 0.3 s, so 0.15 s into the slide the front is at 0.2 + 0.15 = 0.35. The 0.02 tolerance
// there allows for about one frame of travel, 1/60.
TEST_F(LinearBarTest, RisingShowsTheGainBehindAndFillsItAfterTheDelay) {
    InGameLinearAbstractProgressBar& bar = Make(false, 0.2f);
    bar.SetValue(0.5f);
    EXPECT_FLOAT_EQ(back->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(front->GetValue(), 0.2f);
    Seconds(0.4f);
    EXPECT_NEAR(front->GetValue(), 0.2f, 1e-3f);  // the delay
    Seconds(0.15f);
    EXPECT_NEAR(front->GetValue(), 0.35f, 0.02f);  // 1 unit a second, linear
    Seconds(0.15f);
    EXPECT_NEAR(front->GetValue(), 0.5f, 1e-4f);
    // The bar reports the target it was given, not a position read from a moving slider.
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.5f);
}

// The roles swap on a fall: the front shows the new value at once and the back keeps the loss
// visible for 0.4 s, then drains 0.3 units in 0.3 s.
TEST_F(LinearBarTest, FallingDropsTheFrontAndDrainsTheBackAfterTheDelay) {
    InGameLinearAbstractProgressBar& bar = Make(false, 0.5f);
    bar.SetValue(0.2f);
    EXPECT_FLOAT_EQ(front->GetValue(), 0.2f);
    EXPECT_FLOAT_EQ(back->GetValue(), 0.5f);
    Seconds(0.4f);
    EXPECT_NEAR(back->GetValue(), 0.5f, 1e-3f);
    Seconds(0.3f);
    EXPECT_NEAR(back->GetValue(), 0.2f, 1e-4f);

    bar.SetValue(0.2f);  // equal: nothing visibly moves
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(front->GetValue(), 0.2f);
    EXPECT_NEAR(back->GetValue(), 0.2f, 1e-5f);
}

TEST_F(LinearBarTest, ValuesAreClampedForTheBarAndBoundedByTheSliders) {
    InGameLinearAbstractProgressBar& bar = Make();
    bar.SetValue(1.7f);
    EXPECT_FLOAT_EQ(bar.GetValue(), 1.0f);
    // Three seconds outlast the 0.4 s delay plus 1.7 units at one unit a second, 2.1 s in total,
    // so the slide has ended even if it aims at the unclamped value.
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(front->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(back->GetValue(), 1.0f);
    bar.SetValueImmediately(-2.0f);
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f);
}

// The reset lands 0.1 s into the slide, after the 0.4 s delay, with 0.7 units still to go. The
// further second would be enough for a surviving slide to push the front away from zero.
TEST_F(LinearBarTest, ResetStopsRunningSlides) {
    InGameLinearAbstractProgressBar& bar = Make(false, 0.1f);
    bar.SetValue(0.9f);
    Seconds(0.5f);
    bar.Reset();
    EXPECT_FLOAT_EQ(front->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(back->GetValue(), 0.0f);
    Seconds(1.0f);  // the killed slide writes nothing any more
    EXPECT_FLOAT_EQ(front->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f);
}

// With a single layer there is no gain or loss to hold on display, so the front moves from the
// first frame. At 0.25 s it has covered about 0.25, where the two-layer delay would still keep it
// at 0.
TEST_F(LinearBarTest, OneLayerSwitchesTheBackOffAndSlidesWithoutDelay) {
    InGameLinearAbstractProgressBar& bar = Make(true);
    EXPECT_FALSE(back->GetGameObject().IsActiveSelf());
    bar.SetValue(0.5f);
    Seconds(0.25f);
    EXPECT_NEAR(front->GetValue(), 0.25f, 0.02f);
}

TEST_F(LinearBarTest, HiddenThenShownGrowsFromZeroWithAnOvershoot) {
    // Hiding at the start both deactivates the object and sets its scale to zero, so Show has to
    // undo the two of them.
    InGameLinearAbstractProgressBar& bar = Make(false, 0.0f, true);
    EXPECT_FALSE(bar.GetGameObject().IsActiveSelf());
    EXPECT_EQ(bar.GetTransform().GetLocalScale(), glm::vec3(0.0f));
    EXPECT_TRUE(bar.Show().IsActive());
    EXPECT_TRUE(bar.GetGameObject().IsActiveSelf());
    // The peak is sampled on each of the 18 frames (0.3 s) because the overshoot is gone by the
    // end, when the scale has settled at 1.
    float peak = 0.0f;
    for (int i = 0; i < 18; ++i) {
        engine.RunFrame();
        peak = std::max(peak, bar.GetTransform().GetLocalScale().x);
    }
    EXPECT_GT(peak, 1.02f);  // back-out easing overshoots
    EXPECT_NEAR(bar.GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
}

// Deactivation waits for the shrink to finish, otherwise the object would vanish in mid-animation.
// It is still active at 0.15 s and off by 0.35 s. A later Show has to cancel that pending
// switch-off as well as the scaling.
TEST_F(LinearBarTest, AnimatedHideSwitchesOffAtTheEndUnlessShownAgain) {
    InGameLinearAbstractProgressBar& bar = Make();
    EXPECT_TRUE(bar.Hide(false).IsActive());
    Seconds(0.15f);
    EXPECT_TRUE(bar.GetGameObject().IsActiveSelf());  // still shrinking
    Seconds(0.2f);
    EXPECT_FALSE(bar.GetGameObject().IsActiveSelf());
    EXPECT_NEAR(bar.GetTransform().GetLocalScale().x, 0.0f, 1e-5f);

    bar.Show();
    bar.Hide(false);
    Seconds(0.1f);
    bar.Show();  // shown again mid-hide: the old hide must not switch it off later
    // One second is well past the end of the interrupted hide, so a leftover completion callback
    // would have deactivated the object by now.
    Seconds(1.0f);
    EXPECT_TRUE(bar.GetGameObject().IsActiveSelf());
    EXPECT_NEAR(bar.GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
}

// The arc is the part of the ring left open: 360 * (1 - value) with the value clamped to 0..1, so
// 0.25 gives 270 and 2 gives 0.
TEST(RadialBarTest, TheSweepAngleFollowsTheValue) {
    Engine engine;
    const MaterialPtr shared = Material::Create("Ring", Color::White());
    GameObject& go = engine.CreateGameObject("Ring");
    SpriteRenderer& sprite = go.AddComponent<SpriteRenderer>();
    sprite.mode = SpriteRenderer::Mode::Ring;
    sprite.SetSharedMaterial(shared);
    InGameRadialAbstractProgressBar::Settings s;
    s.progressBar = &sprite;
    InGameRadialAbstractProgressBar& bar = go.AddComponent<InGameRadialAbstractProgressBar>(s);
    // The bar gives the sprite a material of its own, so writing the arc does not change other
    // users of the shared one. The check after the loop confirms that the shared material never
    // received the property.
    const MaterialPtr& mat = bar.GetProgressBarMaterial();
    ASSERT_TRUE(mat);
    EXPECT_NE(mat, shared);  // its own instance
    EXPECT_EQ(sprite.GetSharedMaterial(), mat);

    struct Case {
        float value, arc;
    };
    for (Case c : {Case{0.0f, 360.0f}, Case{1.0f, 0.0f}, Case{0.25f, 270.0f}, Case{-1.0f, 360.0f}, Case{2.0f, 0.0f}}) {
        bar.SetValueImmediately(c.value);
        EXPECT_FLOAT_EQ(mat->GetFloat("_Arc2"), c.arc);
        EXPECT_FLOAT_EQ(bar.CalculateProgressAngle(), c.arc);
    }
    EXPECT_FALSE(shared->HasFloat("_Arc2"));

    // The loop left the bar full, so it is emptied first to make the sweep cover the whole circle.
    bar.SetValueImmediately(0.0f);
    bar.SetValue(1.0f);  // 360 degrees at 360 a second
    EXPECT_FLOAT_EQ(bar.GetValue(), 1.0f);
    engine.RunFrames(30);  // moving, with the tween library's default easing
    const float half = mat->GetFloat(InGameRadialAbstractProgressBar::Arc2PropertyIn);
    EXPECT_GT(half, 10.0f);
    EXPECT_LT(half, 350.0f);
    // 57 frames have now run, three short of the second the sweep needs. The next three complete
    // it.
    engine.RunFrames(27);
    EXPECT_GT(mat->GetFloat("_Arc2"), 0.0f);  // not before one second
    engine.RunFrames(3);
    EXPECT_NEAR(mat->GetFloat("_Arc2"), 0.0f, 1e-3f);

    // A jump while a sweep runs wins: the sweep must not carry on over it.
    bar.SetValueImmediately(0.0f);
    bar.SetValue(1.0f);
    engine.RunFrames(10);
    bar.SetValueImmediately(0.5f);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Arc2"), 180.0f);
    // The interrupted sweep had 50 frames left, so 60 more would reveal it overwriting the 180
    // degrees.
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Arc2"), 180.0f);

    bar.Hide(true);
    EXPECT_FALSE(go.IsActiveSelf());
    EXPECT_EQ(go.GetTransform().GetLocalScale(), glm::vec3(0.0f));
    EXPECT_FALSE(bar.Show().IsActive());  // shows without an animation
    EXPECT_TRUE(go.IsActiveSelf());
}
