// Each level's look: its figures stand out from its ground under its light,
// and a level's colour and light are what the scene shows while it is played.
#include "app/GameRun.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/GameData.h"
#include "app/hud/LevelLook.h"
#include "app/prefabs/Props.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UIController.h"
#include "platform/core/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/GroundRenderer.h"

using namespace platform;

namespace {

// The lit colour of a surface, as the mesh and ground shaders shade it: the
// hemisphere ambient and the wrapped sun (the rim, the highlight and the fog
// are left out: they brighten edges and far things only).
glm::vec3 Lit(const Color& albedo, glm::vec3 normal, const LightLook& light) {
    const glm::vec3 toSun = -glm::normalize(SunTravel(light));
    const float wrap = std::clamp((glm::dot(normal, toSun) + 0.3f) / 1.3f, 0.0f, 1.0f);
    auto rgb = [](const Color& c) { return glm::vec3(c.r, c.g, c.b); };
    const glm::vec3 ambient =
        glm::mix(rgb(light.ambientGround), rgb(light.ambientSky), normal.y * 0.5f + 0.5f) * light.ambient;
    return glm::min(rgb(albedo) * (ambient + rgb(light.sun) * light.sunIntensity * wrap * 0.62f), glm::vec3(1.0f));
}

// CIE L*a*b* (D65) of a colour as the screen shows it (sRGB).
glm::vec3 Lab(glm::vec3 srgb) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const float r = linear(srgb.x), g = linear(srgb.y), b = linear(srgb.z);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

// CIEDE2000 colour difference (Sharma, Wu and Dalal's formulation).
double DeltaE2000(glm::vec3 lab1, glm::vec3 lab2) {
    const double pi = std::acos(-1.0);
    auto deg = [pi](double r) { return r * 180.0 / pi; };
    auto rad = [pi](double d) { return d * pi / 180.0; };
    const double L1 = lab1.x, a1 = lab1.y, b1 = lab1.z, L2 = lab2.x, a2 = lab2.y, b2 = lab2.z;
    const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
    const double c7 = std::pow(cBar, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
    const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    auto hue = [&](double b, double a) {
        const double h = deg(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
    double dh = 0.0;
    if (c1p * c2p != 0.0) {
        dh = h2p - h1p;
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
    }
    const double dL = L2 - L1, dC = c2p - c1p, dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2.0));
    const double lBar = (L1 + L2) / 2.0, cBarP = (c1p + c2p) / 2.0;
    double hBar = h1p + h2p;
    if (c1p * c2p != 0.0) {
        if (std::fabs(h1p - h2p) <= 180.0) hBar = (h1p + h2p) / 2.0;
        else hBar = (h1p + h2p + (h1p + h2p < 360.0 ? 360.0 : -360.0)) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(rad(hBar - 30.0)) + 0.24 * std::cos(rad(2.0 * hBar)) +
                     0.32 * std::cos(rad(3.0 * hBar + 6.0)) - 0.20 * std::cos(rad(4.0 * hBar - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hBar - 275.0) / 25.0, 2.0));
    const double cp7 = std::pow(cBarP, 7.0);
    const double rC = 2.0 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7.0)));
    const double sL = 1.0 + 0.015 * (lBar - 50.0) * (lBar - 50.0) / std::sqrt(20.0 + (lBar - 50.0) * (lBar - 50.0));
    const double sC = 1.0 + 0.045 * cBarP, sH = 1.0 + 0.015 * cBarP * t;
    const double rT = -std::sin(rad(2.0 * dTheta)) * rC;
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

TEST(LevelLook, TheDifferenceMeasureMatchesPublishedPairs) {
    // Sharma, Wu and Dalal's test data, pairs 1, 7 and 17.
    EXPECT_NEAR(DeltaE2000({50.0f, 2.6772f, -79.7751f}, {50.0f, 0.0f, -82.7485f}), 2.0425, 1e-3);
    EXPECT_NEAR(DeltaE2000({50.0f, 0.0f, 0.0f}, {50.0f, -1.0f, 2.0f}), 2.3669, 1e-3);
    EXPECT_NEAR(DeltaE2000({50.0f, 2.5f, 0.0f}, {73.0f, 25.0f, -18.0f}), 27.1492, 1e-3);
    EXPECT_NEAR(Lab({1.0f, 1.0f, 1.0f}).x, 100.0f, 0.05f);
}

// Figures must read against the ground at a glance. CIEDE2000 weighs hue, so
// pink on green counts as the strong contrast it looks, where a luminance
// ratio would call it none. Side by side in screenshots: yellow figures on
// sand (about 12) melt into it; pink or yellow on peach or lilac (21 to 24)
// stand out clearly.
constexpr double LeastDifference = 20.0;

TEST(LevelLook, EveryLevelsFiguresStandOutFromItsGroundUnderItsLight) {
    Assets::SetRoot(GOBBLE_ASSETS_DIR);
    GameDataResult loaded = LoadGameData();
    ASSERT_TRUE(loaded.data) << loaded.error;
    const GameData& data = *loaded.data;
    // A figure is seen from the camera: its lit side faces it. The ground faces up.
    const glm::vec3 towardCamera = glm::normalize(data.camera._offset);
    ASSERT_GE(data.levels.size(), 30u);
    std::set<LevelLight> lights;
    for (const LevelData& level : data.levels) {
        SCOPED_TRACE(level.name);
        const LightLook& light = data.presentation.lights[static_cast<std::size_t>(level.light)];
        lights.insert(level.light);
        std::vector<Color> grounds;
        if (level.groundColor) grounds.push_back(*level.groundColor);
        else
            for (const LevelColors& c : data.presentation.groundColours) grounds.push_back(c.Ground);
        for (const Color& ground : grounds) {
            const glm::vec3 groundLab = Lab(Lit(ground, {0, 1, 0}, light));
            for (const HoleTargetParameters& block : level.targtsParameters) {
                for (const MaterialPtr& material : block.materials) {
                    const glm::vec3 figureLab = Lab(Lit(material->GetColor(), towardCamera, light));
                    const double difference = DeltaE2000(figureLab, groundLab);
                    EXPECT_GE(difference, LeastDifference)
                        << "figure " << material->GetName() << " on ground (" << ground.r << ", " << ground.g << ", "
                        << ground.b << ")";
                }
            }
        }
    }
    EXPECT_EQ(lights.size(), 3u) << "the designed levels use every light";
}

// Three levels: the first and the last with a ground of their own and a red
// bench at night, the second with neither, so it takes the scene's random
// ground in daylight.
TEST(LevelLook, ALevelsColourAndLightAreWhatTheSceneShows) {
    gamerun::GameRun run;
    LevelData night = gamerun::Level(60);
    night.groundColor = Color(0.2f, 0.25f, 0.4f, 1.0f);
    night.light = LevelLight::Night;
    const Color red(0.9f, 0.22f, 0.27f, 1.0f);
    night.levelTemplate = Props::MakeScenery("night", {PropPlacement{PropKind::Bench, {0.0f, 30.0f}, 0.0f, 1.0f, red}});
    LevelData plain = gamerun::Level(60);
    run.Start({night, plain, night});
    const GameData& data = run.data;
    GroundRenderer* ground = run.engine->ActiveScene().FindFirstObjectOfType<GroundRenderer>();
    DirectionalLight* sun = DirectionalLight::Main();
    Camera* camera = Camera::Main();
    ASSERT_TRUE(ground && sun && camera);
    auto expectLight = [&](LevelLight which) {
        const LightLook& l = data.presentation.lights[static_cast<std::size_t>(which)];
        EXPECT_FLOAT_EQ(sun->intensity, l.sunIntensity);
        EXPECT_FLOAT_EQ(sun->color.b, l.sun.b);
        EXPECT_FLOAT_EQ(sun->ambientIntensity, l.ambient);
        EXPECT_FLOAT_EQ(sun->skyColor.g, l.ambientSky.g);
        EXPECT_NEAR(glm::dot(sun->GetTransform().Forward(), glm::normalize(SunTravel(l))), 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(camera->backgroundColor.r, l.skyTop.r);
        EXPECT_FLOAT_EQ(camera->horizonColor.g, l.horizon.g);
    };
    auto isPastel = [&](const Color& c) {
        return std::any_of(data.presentation.groundColours.begin(), data.presentation.groundColours.end(),
                           [&](const LevelColors& p) { return p.Ground == c; });
    };

    // At night the props keep part of their colour, toward their own grey.
    auto expectBench = [&](float saturation) {
        const Color shown = Props::SharedMaterial(red)->GetColor();
        EXPECT_NEAR(shown.r - shown.g, (red.r - red.g) * saturation, 1e-5f);
        EXPECT_NEAR(shown.g - shown.b, (red.g - red.b) * saturation, 1e-5f);
    };
    const float nightSaturation = data.presentation.lights[static_cast<std::size_t>(LevelLight::Night)].propSaturation;
    ASSERT_LT(nightSaturation, 1.0f);

    run.Frames(2);
    EXPECT_EQ(ground->GetSharedMaterial()->GetColor(), *night.groundColor);
    expectLight(LevelLight::Night);
    expectBench(nightSaturation);

    auto next = [&] {
        UIController::Instance()->OnNextLevelBtnClick();
        run.Frames(3);
    };
    next();
    ASSERT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 1);
    const Color picked = ground->GetSharedMaterial()->GetColor();
    EXPECT_TRUE(isPastel(picked)) << "the level without a colour shows the scene's pick";
    expectLight(LevelLight::Day);
    EXPECT_EQ(Props::SharedMaterial(red)->GetColor(), red) << "the bench's material has its own colour back";

    // Muted once more from its own colour, not from the muted one.
    next();
    EXPECT_EQ(ground->GetSharedMaterial()->GetColor(), *night.groundColor);
    expectLight(LevelLight::Night);
    expectBench(nightSaturation);
}

}  // namespace
