// The project's layers: which bodies rest on the ground, which fall through,
// and what a damaged layers file reports.
#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Each box gets its layer's name as its own name too, and they stand 3 units apart along x, so the
// layer is what sets one box's fate apart from another's.
TEST_F(PhysicsFixture, LayerDecidesWhetherABodyRestsOnTheGround) {
    struct Case {
        const char* layer;
        bool rests;
    };
    const Case cases[] = {{"Target", true}, {"TargetInHole", false}, {"Collected", false}, {"Default", true}};
    Ground();
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 4; ++i) boxes.push_back(&Box(cases[i].layer, {float(i) * 3.0f, 1.0f, 0}, cases[i].layer));
    StepSeconds(1.5f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].layer);
        float y = boxes[i]->GetTransform().GetPosition().y;
        if (cases[i].rests) {
            EXPECT_NEAR(y, 0.5f, 0.02f);
        } else {
            // Starting at y = 1, a box below -3 has dropped more than 4 units, well past the 0.5
            // where a resting one stops.
            EXPECT_LT(y, -3.0f);
        }
    }
}

TEST_F(PhysicsFixture, LayerChangeTakesEffectAtTheNextStep) {
    Ground();
    GameObject& box = Box("Box", {0, 0.5f, 0}, "Target");
    StepSeconds(0.5f);
    // Fatal on purpose: unless the box first came to rest, the fall checked below would not show
    // that the layer change caused it.
    ASSERT_NEAR(box.GetTransform().GetPosition().y, 0.5f, 0.02f);
    box.SetLayer(LayerMask::NameToLayer("TargetInHole"));
    // The ground contact already exists when the layer changes; a box still held by it would stay
    // near 0.5.
    StepSeconds(1.0f);
    EXPECT_LT(box.GetTransform().GetPosition().y, -2.0f);
}

TEST(PhysicsLayers, ProjectMatrixFromAssets) {
    PhysicsLayers::LoadDefaultAssets();
    struct Case {
        const char* a;
        const char* b;
        bool collide;
    };
    const Case cases[] = {
        {"Ground", "Target", true},        {"Ground", "TargetInHole", false}, {"HoleWall", "TargetInHole", true},
        {"HoleWall", "Target", false},     {"Hole", "Target", true},          {"Hole", "TargetInHole", true},
        {"Collected", "Collected", false}, {"Collected", "Ground", false},    {"Ball", "Target", true},
        {"Ball", "TargetInHole", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        int a = LayerMask::NameToLayer(c.a), b = LayerMask::NameToLayer(c.b);
        // An unknown name gives -1, so a misspelt layer stops the test here before it is used as
        // an index.
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        EXPECT_EQ(PhysicsLayers::Collide(a, b), c.collide);
        // Asked in both orders, since the answer must not depend on which layer comes first.
        EXPECT_EQ(PhysicsLayers::Collide(b, a), c.collide);
    }
    // Figures on the ground pile up as solids, but their triggers ignore each other.
    const int target = LayerMask::NameToLayer("Target");
    EXPECT_TRUE(PhysicsLayers::Collide(target, target));
    // Bit n of the mask stands for layer n, so shifting right by the layer and keeping the lowest
    // bit reads that one entry.
    EXPECT_FALSE((PhysicsLayers::TriggerMask(target) >> target) & 1u);
    EXPECT_TRUE((PhysicsLayers::TriggerMask(target) >> LayerMask::NameToLayer("Hole")) & 1u);
    // The numbers the game uses without names.
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 6);
    // 768 is 256 + 512, bits 8 and 9: one for each of the two layers.
    EXPECT_EQ(LayerMask::GetMask({"Target", "TargetInHole"}), 768u);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
}

TEST(PhysicsLayers, DamagedFileNamesTheFieldAndKeepsTheTable) {
    // Fills the table first, so that there is something for the failed loads to leave intact.
    PhysicsLayers::LoadDefaultAssets();
    struct Case {
        const char* json;
        const char* mentions;
    };
    // An index of 40 is read as a number and then fails the 0 to 31 check, while 4000000000 is too
    // big for a signed 32-bit int and gets a different message.
    const Case cases[] = {
        {"{", ": is not valid JSON (line 1, column 2)"},
        {R"({"layers": 3})", ": layers: must be an object or a list, not a number"},
        {R"({"layers": [{"index": 40, "name": "Far"}]})", ": layers[0].index: must be from 0 to 31, not 40"},
        {R"({"layers": [{"index": 4000000000, "name": "Far"}]})", ": layers[0].index: is out of range"},
        {R"({"layers": [{"index": 1}]})", ": layers[0].name: is missing"},
        {R"({"layers": [{"index": 1, "name": "A"}, {"index": 2, "name": "A"}]})",
         ": layers[1].name: \"A\" is given twice"},
        {R"({"layers": [{"index": 1, "name": "A"}], "collisions": {"A": ["B"]}})",
         ": collisions.A[0]: names unknown layer \"B\""},
        {R"({"layers": [{"index": 1, "name": "A"}], "collisions": {"C": []}})",
         ": collisions.C: names unknown layer \"C\""},
        {R"({"layers": [{"index": 1, "name": "A"}], "solidOnly": {"A": ["B"]}})",
         ": solidOnly.A[0]: names unknown layer \"B\""},
    };
    auto file = std::filesystem::temp_directory_path() / "gobble_layers_test.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it; opening it again empties out the previous case.
        std::ofstream(file) << c.json;
        try {
            PhysicsLayers::Load(file);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_EQ(what, file.string() + c.mentions);
        }
        // No case's JSON names a layer "Ground", so a load that replaced the table before failing
        // would show here.
        EXPECT_EQ(LayerMask::NameToLayer("Ground"), 6);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace physics_test
