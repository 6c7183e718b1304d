#include "game/hole/HoleViewClearer.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

// Which pieces hide the opening from the eye: the sight lines run from the eye
// to the centre and to four points at 0.8 of the radius. Boxes of edge 1
// (a small one of 0.2) around the lines from an eye at (0, 10, -10) to an
// opening of radius 1 at the origin.
TEST(HoleViewClearerTest, APieceHidesTheOpeningWhenItMeetsAnySightLine) {
    Engine engine;
    const auto material = std::make_shared<Material>();
    const glm::vec3 eye(0.0f, 10.0f, -10.0f), centre(0.0f);
    struct Case {
        const char* what;
        glm::vec3 at;
        float edge;
        bool hides;
    };
    const Case cases[] = {
        {"across the middle of the lines", {0.0f, 5.0f, -5.0f}, 1.0f, true},
        {"far to the side", {5.0f, 5.0f, -5.0f}, 1.0f, false},
        {"behind the eye", {0.0f, 13.0f, -13.0f}, 1.0f, false},
        {"beyond the opening", {0.0f, -3.0f, 3.0f}, 1.0f, false},
        // Off the line to the centre, on the one to the rim's right point:
        // a test of the centre line alone would miss it.
        {"small, on a rim line only", {0.75f, 0.5f, -0.5f}, 0.2f, true},
        {"small, just outside the rim lines", {1.3f, 0.5f, -0.5f}, 0.2f, false},
    };
    for (const Case& c : cases) {
        GameObject& go = engine.CreateGameObject(c.what);
        go.GetTransform().SetPosition(c.at);
        go.GetTransform().SetLocalScale(glm::vec3(c.edge));
        const MeshRenderer& piece = go.AddComponent<MeshRenderer>(BuiltinMesh::Box, material);
        EXPECT_EQ(HoleViewClearer::Hides(piece, eye, centre, 1.0f), c.hides) << c.what;
    }
}

}  // namespace
