// Props never hide the hole: a prop between the camera and the opening fades,
// one off the sight lines keeps its colour, and the first fades back once the
// hole has moved on.
#include <gtest/gtest.h>

#include "../GameRun.h"
#include "app/prefabs/Props.h"
#include "game/hole/Hole.h"
#include "game/hole/HoleViewClearer.h"
#include "platform/core/Camera.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

struct PropFade : ::testing::Test, gamerun::GameRun {
    std::vector<MeshRenderer*> Pieces(const std::string& prop) const {
        GameObject* go = Find(prop);
        return go ? go->GetComponents<MeshRenderer>() : std::vector<MeshRenderer*>{};
    }
    // Every piece hiding the hole's centre from the camera, drawn at full opacity.
    int OpaqueHiders() const {
        int n = 0;
        const glm::vec3 eye = Camera::Main()->GetTransform().GetPosition();
        const glm::vec3 hole = Hole::Instance()->GetTransform().GetPosition();
        for (const auto& go : engine->ActiveScene().Objects())
            for (MeshRenderer* piece : go->GetComponents<MeshRenderer>())
                if (go->GetLayer() == LayerMask::NameToLayer(Props::LayerName) &&
                    HoleViewClearer::Hides(*piece, eye, hole, 0.0f) && piece->GetSharedMaterial()->GetColor().a >= 0.999f)
                    ++n;
        return n;
    }
};

TEST_F(PropFade, APropBetweenTheCameraAndTheHoleFadesAndComesBack) {
    LevelData level = gamerun::Level(60);
    // The hole starts at z -2.5: a tree just behind it, on the camera's side; a bench well ahead.
    level.levelTemplate = Props::MakeScenery("Scenery", {{PropKind::Tree, {0.0f, -4.0f}}, {PropKind::Bench, {0.0f, 4.0f}}});
    Start({level});
    Frames(40);
    ASSERT_FALSE(Pieces("tree").empty());
    EXPECT_EQ(OpaqueHiders(), 0) << "a prop covers the hole's centre";
    for (MeshRenderer* piece : Pieces("tree")) EXPECT_LE(piece->GetSharedMaterial()->GetColor().a, 0.31f);
    for (MeshRenderer* piece : Pieces("bench")) EXPECT_FLOAT_EQ(piece->GetSharedMaterial()->GetColor().a, 1.0f);

    // Off to the side, the tree is clear again and shares its material once more.
    const MaterialPtr shared = Props::SharedMaterial(Pieces("bench").front()->GetSharedMaterial()->GetColor());
    Hole::Instance()->GetTransform().SetPosition({8.0f, 0.0f, 0.0f});
    Frames(60);
    EXPECT_EQ(OpaqueHiders(), 0);
    for (MeshRenderer* piece : Pieces("tree")) EXPECT_FLOAT_EQ(piece->GetSharedMaterial()->GetColor().a, 1.0f);
    EXPECT_EQ(Pieces("bench").front()->GetSharedMaterial(), shared);
}

}  // namespace
