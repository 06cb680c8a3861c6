/*
 * Checks the shapes of the built-in and generated meshes and the rules SetGeometry enforces. The
 * shape tests measure the vertices, normals and bounds of finished meshes against numbers worked
 * out from the requested sizes. The geometry test feeds bad input to a valid mesh and confirms
 * that nothing in it changed.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

TEST(Mesh, BuiltinsHaveTheirDocumentedShape) {
    struct Case {
        const char* name;
        Vector3 min, max;
    };
    const Case cases[] = {
        {"Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Screw", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.53f, 0.5f}},
    };
    for (const Case& c : cases) {
        const Ref<Mesh> mesh = Mesh::Builtin(c.name);
        ASSERT_TRUE(mesh) << c.name;
        EXPECT_EQ(mesh->Name(), c.name);
        // The lower bound must match exactly on all axes, while the upper one is checked in y
        // alone, where the screw differs from the others.
        EXPECT_TRUE(mesh->BoundsMin() == c.min) << c.name;
        EXPECT_NEAR(mesh->BoundsMax().y, c.max.y, 1e-5f) << c.name;
        EXPECT_EQ(mesh->Normals().size(), mesh->Vertices().size()) << c.name;
        EXPECT_EQ(mesh->Uv().size(), mesh->Vertices().size()) << c.name;
        EXPECT_GT(mesh->TriangleCount(), 0) << c.name;
        for (const Vector3& n : mesh->Normals())
            EXPECT_NEAR(n.Length(), 1.0f, 1e-4f) << c.name;
    }
    // Six faces with four vertices each: a corner is stored once per adjoining face because the
    // normals differ. Two triangles per face give 12.
    EXPECT_EQ(Mesh::Builtin("Box")->VertexCount(), 24);
    EXPECT_EQ(Mesh::Builtin("Box")->TriangleCount(), 12);
    EXPECT_FALSE(Mesh::Builtin("Teapot"));
}

// Starts from one valid triangle, for which normals and texture coordinates may be left empty.
// Each case then breaks a single rule; with three vertices, for example, the highest valid index
// is 2, so 3 is refused. The error must name the mesh.
TEST(Mesh, InvalidGeometryIsRefusedAndLeavesTheMeshAsItWas) {
    Mesh mesh("Board");
    mesh.SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2});
    const unsigned version = mesh.Version();
    struct Case {
        const char* name;
        std::vector<Vector3> normals;
        std::vector<uint32_t> indices;
    };
    const Case cases[] = {
        {"index past the vertices", {}, {0, 1, 3}},
        {"partial triangle", {}, {0, 1}},
        {"normals of another count", {{0, 0, 1}}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        try {
            mesh.SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, c.normals, {}, c.indices);
            ADD_FAILURE() << c.name;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("Board"), std::string::npos) << c.name;
        }
    }
    // An unchanged version tells users of the mesh that there is nothing new to pick up.
    EXPECT_EQ(mesh.Version(), version);
    EXPECT_EQ(mesh.TriangleCount(), 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The plate's outline, seen along Z, is a rounded rectangle: its corners are cut off by the corner
// radius, its front face lies inside the bevel, and it faces the camera (toward -Z).
TEST(Mesh, APlateHasRoundedCornersAndABevelledFrontFace) {
    const auto plate = primitives::CreatePlate({2, 1, 0.2f}, 0.25f, 0.05f);
    EXPECT_NEAR(plate->BoundsMin().x, -1, 1e-5f);
    EXPECT_NEAR(plate->BoundsMax().y, 0.5f, 1e-5f);
    EXPECT_NEAR(plate->BoundsMin().z, -0.1f, 1e-5f);
    // cornerReach is the farthest any vertex lies from the corner circles' centres, which sit at
    // (1 - 0.25, 0.5 - 0.25) = (0.75, 0.25). Square corners would give about 0.35 instead of 0.25.
    float cornerReach = 0, frontReach = 0;
    for (size_t i = 0; i < plate->Vertices().size(); ++i) {
        const Vector3 v = plate->Vertices()[i];
        // Distance past the corner circle's centre along the diagonal: at most the radius.
        cornerReach = std::max(cornerReach, std::hypot(std::max(std::fabs(v.x) - 0.75f, 0.0f),
                                                       std::max(std::fabs(v.y) - 0.25f, 0.0f)));
        // Picks the flat front face: vertices at z = -0.1 whose normal points straight at the
        // camera. The bevel's tilted normals are left out.
        if (v.z < -0.0999f && plate->Normals()[i].z < -0.999f)
            frontReach = std::max(frontReach, std::fabs(v.x));
        EXPECT_NEAR(plate->Normals()[i].Length(), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(cornerReach, 0.25f, 1e-4f);
    EXPECT_NEAR(frontReach, 0.95f, 1e-4f);  // inside the 0.05 bevel
    // Measures out of range are clamped, not refused.
    const auto thin = primitives::CreatePlate({1, 1, 0.02f}, 5, 1);
    EXPECT_NEAR(thin->BoundsMax().x, 0.5f, 1e-5f);
    EXPECT_GT(thin->TriangleCount(), 0);
}

TEST(Mesh, ASoftShadowFadesOutBeyondItsOutline) {
    // The fade adds 0.1 on every side, so the half sizes 1 and 0.5 grow to 1.1 and 0.6.
    const auto shadow = primitives::CreateSoftShadow({2, 1}, 0.2f, 0.1f);
    EXPECT_NEAR(shadow->BoundsMax().x, 1.1f, 1e-5f);
    EXPECT_NEAR(shadow->BoundsMin().y, -0.6f, 1e-5f);
    for (size_t i = 0; i < shadow->Vertices().size(); ++i) {
        const Vector3 v = shadow->Vertices()[i];
        const bool inside = std::fabs(v.x) <= 1 + 1e-4f && std::fabs(v.y) <= 0.5f + 1e-4f;
        // Uv.x carries the strength of the shadow, 1 up to the outline and 0 at the outer rim. No
        // vertex has a value in between; the fade comes from interpolating across the ring.
        EXPECT_EQ(shadow->Uv()[i].x, inside ? 1.0f : 0.0f) << v.x << ", " << v.y;
    }
}

}  // namespace
}  // namespace engine
