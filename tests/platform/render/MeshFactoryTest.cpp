/*
 * Holds the built-in meshes to the geometry the renderer and level code can count on. One test
 * walks each listed kind with its chain of LODs and compares every triangle's facing with its
 * vertex normals; the other compares bounding boxes with fixed sizes. Both take their meshes from
 * the factory and only read them.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshFactory.h"

using namespace platform;

// The renderer culls by winding, so a mesh wound the wrong way shows its
// inside. Every triangle must wind along its vertices' normals.
TEST(MeshFactoryTest, EveryBuiltinMeshWindsAlongItsNormals) {
    for (BuiltinMesh kind : {BuiltinMesh::Box, BuiltinMesh::Sphere, BuiltinMesh::Capsule, BuiltinMesh::Cylinder,
                             BuiltinMesh::Cone, BuiltinMesh::Plane, BuiltinMesh::Quad, BuiltinMesh::GroundQuad,
                             BuiltinMesh::PitWall}) {
      // A null LOD ends the chain. Only raw pointers are kept here, so the walk relies on the
      // meshes being held elsewhere.
      for (const Mesh* mesh = MeshFactory::Get(kind).get(); mesh; mesh = mesh->GetLod().get()) {
        SCOPED_TRACE(mesh->GetName());
        const Mesh& m = *mesh;
        // These two asserts guard the loop below, which reads indices three at a time up to i + 2.
        ASSERT_FALSE(m.Indices().empty());
        ASSERT_EQ(m.Indices().size() % 3, 0u);
        int wrong = 0;
        for (std::size_t i = 0; i < m.Indices().size(); i += 3) {
            const MeshVertex& a = m.Vertices()[m.Indices()[i]];
            const MeshVertex& b = m.Vertices()[m.Indices()[i + 1]];
            const MeshVertex& c = m.Vertices()[m.Indices()[i + 2]];
            // With a at the origin, b at (1,0,0) and c at (0,1,0) the cross product is (0,0,1), so
            // normals towards +z pass; swapping b and c flips it.
            const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(n) < 1e-9f) continue;  // degenerate (a cone's apex)
            // Only the sign matters, so the normals are summed without averaging. A right angle
            // (zero) counts as wrong too.
            if (glm::dot(n, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
      }
    }
}

TEST(MeshFactoryTest, SizesMatchTheUsualPrimitives) {
    struct Case {
        BuiltinMesh kind;
        glm::vec3 min, max;
    };
    // The cone stands on y = 0 while the cylinder and capsule are centred on it; the plane has no
    // height.
    const Case cases[] = {
        {BuiltinMesh::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {BuiltinMesh::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {BuiltinMesh::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {BuiltinMesh::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {BuiltinMesh::Cone, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {BuiltinMesh::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MeshFactory::Name(c.kind));
        const Mesh& m = *MeshFactory::Get(c.kind);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.BoundsMin()[k], c.min[k], 1e-3f);
            EXPECT_NEAR(m.BoundsMax()[k], c.max[k], 1e-3f);
        }
    }
    EXPECT_EQ(MeshFactory::Get(BuiltinMesh::Box), MeshFactory::Get(BuiltinMesh::Box));  // shared, for batching
}
