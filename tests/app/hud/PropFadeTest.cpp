// Props never hide the hole: a prop between the camera and the opening fades,
// one off the sight lines keeps its colour, and the first fades back once the
// hole has moved on.
#include <gtest/gtest.h>

#include <algorithm>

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
    std::vector<MaterialPtr> firstCopies;
    for (MeshRenderer* piece : Pieces("tree")) firstCopies.push_back(piece->GetSharedMaterial());
    const MaterialPtr shared = Props::SharedMaterial(Pieces("bench").front()->GetSharedMaterial()->GetColor());
    const glm::vec3 near = Hole::Instance()->GetTransform().GetPosition();
    Hole::Instance()->GetTransform().SetPosition({8.0f, 0.0f, 0.0f});
    Frames(60);
    EXPECT_EQ(OpaqueHiders(), 0);
    std::vector<MaterialPtr> clearMaterials;
    for (MeshRenderer* piece : Pieces("tree")) {
        EXPECT_FLOAT_EQ(piece->GetSharedMaterial()->GetColor().a, 1.0f);
        clearMaterials.push_back(piece->GetSharedMaterial());
    }
    EXPECT_EQ(Pieces("bench").front()->GetSharedMaterial(), shared);

    // Back again: the tree fades with the copies it had before, each still
    // its own and not the shared material, in the shared one's colour.
    Hole::Instance()->GetTransform().SetPosition(near);
    Frames(40);
    const std::vector<MeshRenderer*> tree = Pieces("tree");
    ASSERT_EQ(tree.size(), clearMaterials.size());
    ASSERT_FALSE(tree.empty());
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const MaterialPtr& now = tree[i]->GetSharedMaterial();
        EXPECT_NE(now, clearMaterials[i]);
        EXPECT_NE(std::find(firstCopies.begin(), firstCopies.end(), now), firstCopies.end()) << "cloned anew";
        EXPECT_LE(now->GetColor().a, 0.31f);
        EXPECT_EQ(glm::vec3(now->GetColor().r, now->GetColor().g, now->GetColor().b),
                  glm::vec3(clearMaterials[i]->GetColor().r, clearMaterials[i]->GetColor().g, clearMaterials[i]->GetColor().b));
    }

    // The prop itself moves off the sight lines and back onto them: what it
    // covers follows it, not where it stood when it was last measured.
    Transform& treeAt = Find("tree")->GetTransform();
    const glm::vec3 stood = treeAt.GetPosition();
    treeAt.SetPosition(stood + glm::vec3(10.0f, 0.0f, 0.0f));
    Frames(40);
    for (MeshRenderer* piece : Pieces("tree")) EXPECT_FLOAT_EQ(piece->GetSharedMaterial()->GetColor().a, 1.0f);
    treeAt.SetPosition(stood);
    Frames(40);
    EXPECT_EQ(OpaqueHiders(), 0);
    for (MeshRenderer* piece : Pieces("tree")) EXPECT_LE(piece->GetSharedMaterial()->GetColor().a, 0.31f);
}

}  // namespace
