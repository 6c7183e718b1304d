// What a player sees ahead of the hole in play: the field between the lowest
// element of the top HUD and the hole's centre, at the phone shapes the game
// is made for.
#include <gtest/gtest.h>

#include "../GameRun.h"
#include "game/flow/GameManager.h"
#include "game/hole/Hole.h"
#include "platform/core/Camera.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

struct ViewAhead : ::testing::Test, gamerun::GameRun {
    // In play, the camera settled behind the hole.
    void Play(glm::ivec2 size) {
        screen = size;
        Start({gamerun::Level(60)});
        input->Press(Time::FrameCount() + 1, {540, 300});
        input->Release(32);
        Frames(90);
        ASSERT_TRUE(GameManager::Instance()->IsGameStarted());
    }

    // The lowest edge (screen pixels, y up) of anything drawn in the top half
    // of the screen, full-screen covers aside.
    float TopHudBottom() const {
        float bottom = static_cast<float>(screen.y);
        for (Canvas* canvas : Canvas::All())
            for (Graphic* g : canvas->GetGameObject().GetComponentsInChildren<Graphic>()) {
                if (!g->IsActiveAndEnabled() || g->color.a <= 0.0f) continue;
                glm::vec2 c[4];
                g->GetRect()->GetScreenCorners(c);
                const float lo = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
                const float hi = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
                if (hi - lo > 0.5f * static_cast<float>(screen.y)) continue;
                if (0.5f * (lo + hi) > 0.5f * static_cast<float>(screen.y)) bottom = std::min(bottom, lo);
            }
        return bottom;
    }
};

TEST_F(ViewAhead, MoreThanAThirdOfTheScreenAheadOfTheHoleIsOpenField) {
    for (glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(540, 960), glm::ivec2(540, 1170), glm::ivec2(1440, 3120)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Play(size);
        const glm::vec3 hole = Camera::Main()->WorldToScreenPoint(Hole::Instance()->GetTransform().GetPosition());
        const float h = static_cast<float>(size.y);
        // The hole about 60 % down the screen, with the field ahead open.
        EXPECT_NEAR(1.0f - hole.y / h, 0.6f, 0.03f);
        EXPECT_GE((TopHudBottom() - hole.y) / h, 0.35f) << "HUD bottom " << TopHudBottom() << ", hole " << hole.y;
    }
}

}  // namespace
