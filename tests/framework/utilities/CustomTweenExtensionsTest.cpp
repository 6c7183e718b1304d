/*
 * Runs the number and text tween helpers against a live engine and checks what they write on given
 * frames. A helper call registers a tween, RunFrames advances it, and each step reaches a callback
 * or the SetText of a label. Label tweens are also found by the label's address, which lets
 * Tweens::Complete and Tweens::Kill act on them. At 60 frames a second, durations translate
 * directly into expected frame counts.
 */
#include <gtest/gtest.h>

#include "framework/utilities/CustomTweenExtensions.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

using KeldoGames::CustomTweenExtensions;
using namespace platform;

namespace {

// A plain label and a scene label, the two kinds of text the helpers serve.
struct Label {
    std::string text;
    // Returns a copy and takes a const reference, while SceneLabel does the opposite on both
    // counts. The helpers have to compile against either form, so they cannot depend on one exact
    // signature.
    std::string GetText() const { return text; }
    void SetText(const std::string& t) { text = t; }
};

// Being a component, it can be destroyed by the engine while a tween still targets it, which a
// plain Label cannot show.
class SceneLabel : public Component {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

private:
    std::string _text;
};

TEST(CustomTweenExtensions, NumberRisesLinearlyAndEndsOnTheEndValue) {
    Engine engine;
    std::vector<int> seen;
    CustomTweenExtensions::TweenNumber(0, 100, 1.0f, [&](int v) { seen.push_back(v); });
    // Ten frames more than the tween needs, so a call made after its end would show up in the
    // count.
    engine.RunFrames(70);
    ASSERT_EQ(seen.size(), 60u) << "one call per frame for one second";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // A tolerance of 0.5 demands rounding to the nearest integer: frame 1 is 1.67 and must
        // give 2, since a truncated 1 would be 0.67 off.
        EXPECT_NEAR(seen[i], 100.0 * static_cast<double>(i + 1) / 60.0, 0.5) << "frame " << i + 1;
    }
    EXPECT_EQ(seen.back(), 100);

    seen.clear();
    CustomTweenExtensions::TweenNumber(5, -5, 0.5f, [&](int v) { seen.push_back(v); });
    engine.RunFrames(30);
    EXPECT_EQ(seen.back(), -5);
}

TEST(CustomTweenExtensions, NumberTextWritesDecimalDigitsAndAnswersToItsLabel) {
    Engine engine;
    Label label{"-"};
    CustomTweenExtensions::TweenNumberText(label, 0, 100, 1.0f);
    engine.RunFrames(30);
    EXPECT_EQ(label.text, "50");
    engine.RunFrames(30);
    EXPECT_EQ(label.text, "100");

    Label other;
    CustomTweenExtensions::TweenNumberText(other, 1000, 2000, 1.0f);
    engine.RunFrames(6);
    // Completing by address finds exactly one tween and writes the end value at once, though only
    // 6 of 60 frames have run.
    EXPECT_EQ(Tweens::Complete(&other), 1);
    EXPECT_EQ(other.text, "2000");
}

TEST(CustomTweenExtensions, TextIsTypedFromTheCurrentText) {
    Engine engine;
    Label label{"old"};
    // The visible text "Hi there" has eight characters, as tags are not counted. Eight frames with
    // linear easing therefore type one character per frame, and the closing tag is written early
    // so the markup stays balanced.
    Tween t = CustomTweenExtensions::TweenText(label, "<b>Hi</b> there", 8.0f / 60.0f).SetEase(Ease::Linear);
    engine.RunFrames(1);
    EXPECT_EQ(label.text, "<b>H</b>ld") << "the old text shows through the part not typed yet";
    engine.RunFrames(7);
    EXPECT_EQ(label.text, "<b>Hi</b> there");
    EXPECT_FALSE(t.IsActive());

    label.text.clear();
    CustomTweenExtensions::TweenText(label, "abcdefgh", 1.0f, true, ScrambleMode::Uppercase);
    engine.RunFrames(1);
    // Scrambling fills the untyped part, so the text has its full length from the first frame even
    // though the label started empty.
    EXPECT_EQ(label.text.size(), 8u);
    // Only the scramble tween is counted, because the earlier one on this label has already
    // finished.
    EXPECT_EQ(Tweens::Kill(&label), 1);
}

TEST(CustomTweenExtensions, TweensOfADestroyedSceneLabelStop) {
    Engine engine;
    GameObject& go = engine.CreateGameObject("label");
    auto& label = go.AddComponent<SceneLabel>();
    Tween t = CustomTweenExtensions::TweenText(label, "A long message to type", 1.0f);
    Tween n = CustomTweenExtensions::TweenNumberText(label, 0, 10, 1.0f);
    // Both tweens last 60 frames and just five run in this test, so they can only become inactive
    // because their target went away.
    engine.RunFrames(3);
    Destroy(go);
    engine.RunFrames(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(n.IsActive());
}

}  // namespace
