// The level's name and goal as it loads: shown at once, gone after a moment
// or at the first press, and never in the way of that press.
#include "app/GameRun.h"
#include <gtest/gtest.h>

#include "app/hud/LevelIntro.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/UIController.h"
#include "game/hole/Hole.h"
#include "platform/core/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// What the intro says of the loaded level's goal.
std::string GoalText() {
    return "Goal: " + std::to_string(LevelCompleteDetector::Instance()->PointsCountToWin()) + " points";
}

struct IntroRun : gamerun::GameRun {
    void StartTwoLevels() {
        LevelData first = gamerun::Level(60);
        first.title = "Lamp Plaza";
        LevelData second = gamerun::Level(60, 10);
        Start({first, second});
        intro = Find("IntroTitle")->GetComponent<LevelIntro>();
        title = Find("IntroTitle")->GetComponent<Text>();
        goal = Find("IntroGoal")->GetComponent<Text>();
        ASSERT_TRUE(intro && title && goal);
    }
    // The middle of a text's rectangle on the screen, in pixels from the lower left.
    glm::vec2 ScreenCentre(const Text& text) const {
        glm::vec2 corners[4];
        text.GetGameObject().GetComponent<RectTransform>()->GetScreenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    LevelIntro* intro = nullptr;
    Text* title = nullptr;
    Text* goal = nullptr;
};

// The intro's box and another element's, in screen pixels (y up).
struct Box {
    glm::vec2 min, max;
};
Box ScreenBox(const GameObject& object) {
    glm::vec2 c[4];
    object.GetComponent<RectTransform>()->GetScreenCorners(c);
    return {glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3])), glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]))};
}

TEST(LevelIntro, StandsInTheOpenFieldAtEveryPhoneShape) {
    for (glm::ivec2 size :
         {glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(540, 1170), glm::ivec2(720, 960)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        IntroRun run;
        run.screen = size;
        run.StartTwoLevels();
        run.Frames(20);  // the camera settled, before the first touch
        const Box title = ScreenBox(run.title->GetGameObject()), goal = ScreenBox(run.goal->GetGameObject());
        // Under the top HUD's lowest row (the countdown's pill and the points).
        for (const char* name : {"TimerPill", "Points"})
            EXPECT_LT(title.max.y, ScreenBox(*run.Find(name)).min.y) << name;
        EXPECT_LT(goal.max.y, title.min.y + 1.0f);
        // Above the tutorial's line and the hole's far rim.
        EXPECT_GT(goal.min.y, ScreenBox(*run.Find("HowTo")).max.y);
        const glm::vec3 hole = Hole::Instance()->GetTransform().GetPosition();
        const glm::vec3 farRim = hole + glm::vec3(0, 0, Hole::Instance()->HoleRealSize());
        const float rim = Camera::Main()->WorldToScreenPoint(farRim).y;
        EXPECT_GT(goal.min.y, rim);
        EXPECT_GE(title.min.x, 0.0f);
        EXPECT_LE(title.max.x, static_cast<float>(size.x));
    }
}

TEST(LevelIntro, ShowsTheNameAndGoalAtEachLoadAndFadesOnItsOwn) {
    IntroRun run;
    run.StartTwoLevels();
    run.Frames(1);
    EXPECT_EQ(run.title->GetText(), "Lamp Plaza");
    EXPECT_EQ(run.goal->GetText(), GoalText());
    EXPECT_FLOAT_EQ(run.intro->Strength(), 1.0f);
    EXPECT_TRUE(run.title->IsEnabled());

    // Untouched, it holds, then fades out within a little over two seconds.
    run.Frames(static_cast<int>(LevelIntro::HoldTime * 60.0f) - 6);
    EXPECT_FLOAT_EQ(run.intro->Strength(), 1.0f);
    run.Frames(static_cast<int>(LevelIntro::FadeTime * 60.0f) + 12);
    EXPECT_FLOAT_EQ(run.intro->Strength(), 0.0f);
    EXPECT_FALSE(run.title->IsEnabled());
    EXPECT_FALSE(run.goal->IsEnabled());

    // The next level (a popup's button) brings it back, with that level's
    // texts; one without a title is named by its number.
    UIController::Instance()->OnNextLevelBtnClick();
    run.Frames(2);
    EXPECT_FLOAT_EQ(run.intro->Strength(), 1.0f);
    EXPECT_EQ(run.title->GetText(), "Level 2");
    EXPECT_EQ(run.goal->GetText(), GoalText());
}

TEST(LevelIntro, APressOnItFromTheFirstFrameSteersTheHoleAndFadesIt) {
    IntroRun run;
    run.StartTwoLevels();
    // Pressed on the intro's own title on the very first frame, then dragged
    // up the screen (ahead of the hole) and held.
    const glm::vec2 at = run.ScreenCentre(*run.title);
    run.input->Press(1, at);
    run.input->Move(3, at + glm::vec2(0.0f, 200.0f));
    const glm::vec3 start = Hole::Instance()->Position();
    run.Frames(12);
    EXPECT_LT(run.intro->Strength(), 1.0f) << "the press starts the fade";
    run.Frames(24);
    EXPECT_FLOAT_EQ(run.intro->Strength(), 0.0f);
    // Play starts on the first frame it may (31) and the hole moves ahead.
    run.Frames(10);
    ASSERT_TRUE(GameManager::Instance()->IsGameStarted());
    EXPECT_GT(Hole::Instance()->Position().z, start.z + 0.3f);
}

}  // namespace
