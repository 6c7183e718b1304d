#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

#include <glm/gtc/quaternion.hpp>

using namespace platform;

namespace {

EngineConfig ScreenOf(int w, int h) {
    EngineConfig c;
    c.screenWidth = w;
    c.screenHeight = h;
    return c;
}

void ExpectNear(glm::vec2 a, glm::vec2 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

TEST(CanvasTest, ScaleFactorBlendsWidthAndHeight) {
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1080, 1920}, {1080, 1920}, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({540, 960}, {1080, 1920}, 0.5f), 0.5f);
    // A wide screen: half-way (in log space) between matching width and height.
    EXPECT_NEAR(Canvas::ScaleFactorFor({2160, 1920}, {1080, 1920}, 0.5f), std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(Canvas::ScaleFactorFor({2160, 1920}, {1080, 1920}, 0.0f), 2.0f, 1e-5f);
}

// One layout, several screens: corner-anchored elements keep their margins in
// canvas units, stretched ones follow the screen.
TEST(RectTransformTest, AnchorsHoldAtEveryScreenSize) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{540, 960}, Case{1080, 1920}, Case{1440, 3120}, Case{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Engine engine(ScreenOf(c.w, c.h));
        Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
        const float s = canvas.ScaleFactor();
        const glm::vec2 screen(static_cast<float>(c.w), static_cast<float>(c.h));

        RectTransform& topRight = UIFactory::CreateRect(canvas.GetTransform(), "TopRight", {1, 1}, {-90, -130}, {110, 110});
        ExpectNear(topRight.GetScreenPosition(), screen - glm::vec2(90, 130) * s);

        RectTransform& bottom = UIFactory::CreateRect(canvas.GetTransform(), "Bottom", {0.5f, 0}, {0, 200}, {400, 100});
        bottom.pivot = {0.5f, 0.0f};
        glm::vec2 corners[4];
        bottom.GetScreenCorners(corners);
        ExpectNear(corners[0], {screen.x * 0.5f - 200 * s, 200 * s});
        ExpectNear(corners[2], {screen.x * 0.5f + 200 * s, 300 * s});

        RectTransform& full = UIFactory::CreateRect(canvas.GetTransform(), "Full", {0.5f, 0.5f}, {0, 0}, {0, 0});
        full.SetStretched({10, 20}, {30, 40});
        full.GetScreenCorners(corners);
        ExpectNear(corners[0], glm::vec2(10, 20) * s);
        ExpectNear(corners[2], screen - glm::vec2(30, 40) * s);

        // A child anchored in its parent's upper-left corner.
        RectTransform& child = UIFactory::CreateRect(bottom.GetTransform(), "Child", {0, 1}, {0, 0}, {50, 50});
        child.pivot = {0, 1};
        ExpectNear(child.GetScreenPosition(), {screen.x * 0.5f - 200 * s, 300 * s});
    }
}

TEST(RectTransformTest, ScaleAndTurnApplyAboutThePivotAndHitTestFollows) {
    Engine engine(ScreenOf(1080, 1920));
    Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
    RectTransform& box = UIFactory::CreateRect(canvas.GetTransform(), "Box", {0, 0}, {300, 300}, {200, 100});
    EXPECT_TRUE(box.ContainsScreenPoint({390, 300}));
    EXPECT_FALSE(box.ContainsScreenPoint({300, 370}));

    box.GetTransform().SetLocalScale(glm::vec3(0.0f));  // hidden by a shrink: catches nothing
    EXPECT_FALSE(box.ContainsScreenPoint({300, 300}));

    box.GetTransform().SetLocalScale(glm::vec3(2.0f));
    EXPECT_TRUE(box.ContainsScreenPoint({495, 300}));
    ExpectNear(box.GetScreenPosition(), {300, 300});  // the pivot stays put

    box.GetTransform().SetLocalScale(glm::vec3(1.0f));
    box.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(box.ContainsScreenPoint({300, 390}));   // now tall
    EXPECT_FALSE(box.ContainsScreenPoint({390, 300}));  // and narrow

    // Placing by screen pixel under a turned, scaled parent lands exactly there.
    RectTransform& child = UIFactory::CreateRect(box.GetTransform(), "Child", {1, 0.5f}, {0, 0}, {20, 20});
    box.GetTransform().SetLocalScale(glm::vec3(1.5f));
    child.SetScreenPosition({123, 456});
    ExpectNear(child.GetScreenPosition(), {123, 456});
}

TEST(ImageFillTest, FillPolygonCoversTheFillAmount) {
    auto area = [](const std::vector<glm::vec2>& p) {
        float a = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
            a += u.x * v.y - v.x * u.y;
        }
        return std::abs(a) * 0.5f;
    };
    using M = Image::FillMethod;
    // Radial fills go by angle; at multiples of 1/8 angle and area agree.
    for (M m : {M::Horizontal, M::Vertical, M::Radial360}) {
        for (float amount : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f}) {
            SCOPED_TRACE(static_cast<int>(m));
            EXPECT_NEAR(area(Image::FillPolygon(m, 0, true, amount)), amount, 0.01f);
        }
    }
    EXPECT_TRUE(Image::FillPolygon(M::Radial360, 0, true, -1.0f).empty());
    // 0.1 of a turn from the top: a triangle with legs 0.5 and 0.5 * tan(36 deg).
    EXPECT_NEAR(area(Image::FillPolygon(M::Radial360, 0, true, 0.1f)), 0.125f * std::tan(glm::radians(36.0f)), 1e-4f);
    // A quarter, clockwise from the top, is the upper-right quarter.
    glm::vec2 centroid(0.0f);
    const auto q = Image::FillPolygon(M::Radial360, 0, true, 0.25f);
    for (glm::vec2 p : q) centroid += p;
    centroid /= static_cast<float>(q.size());
    EXPECT_GT(centroid.x, 0.5f);
    EXPECT_GT(centroid.y, 0.5f);
    // Horizontal from the right keeps the right-hand part.
    EXPECT_NEAR(Image::FillPolygon(M::Horizontal, 1, true, 0.3f)[0].x, 0.7f, 1e-6f);

    Engine engine;
    Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
    Image& img = UIFactory::CreatePanel(canvas.GetTransform(), "Fill", {0.5f, 0.5f}, {0, 0}, {10, 10}, Color::White());
    img.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img.GetFillAmount(), 1.0f);
    img.SetFillAmount(-3.0f);
    EXPECT_FLOAT_EQ(img.GetFillAmount(), 0.0f);
}

// A shadow is the same shape drawn first, moved by its offset in canvas units
// and faded with the image; a clear shadow colour draws nothing extra.
TEST(ImageTest, AShadowIsTheShapeMovedUnderItAndFadedWithIt) {
    Engine engine(ScreenOf(540, 960));
    Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
    const float s = canvas.ScaleFactor();
    Image& pill = UIFactory::CreatePanel(canvas.GetTransform(), "Pill", {0.5f, 0.5f}, {0, 0}, {200, 80},
                                         {1, 1, 1, 0.5f}, 40);
    std::vector<QuadVertex> plain;
    const Texture* texture = nullptr;
    pill.Build(plain, texture);
    ASSERT_EQ(plain.size(), 6u);

    pill.shadowOffset = {0, -6};
    pill.shadowColor = {0.1f, 0.1f, 0.2f, 0.4f};
    std::vector<QuadVertex> lifted;
    pill.Build(lifted, texture);
    ASSERT_EQ(lifted.size(), 12u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(lifted[i].position.x, plain[i].position.x, 1e-3f);
        EXPECT_NEAR(lifted[i].position.y, plain[i].position.y - 6.0f * s, 1e-3f);
        EXPECT_FLOAT_EQ(lifted[i].color.w, 0.2f);  // 0.4 of the pill's 0.5
        EXPECT_EQ(lifted[i].params, plain[i].params);  // the same rounded shape
        EXPECT_EQ(lifted[i + 6].position, plain[i].position);  // the pill itself on top, unmoved
        EXPECT_EQ(lifted[i + 6].color, plain[i].color);
    }
}
