#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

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
        EXPECT_TRUE(mesh->BoundsMin() == c.min) << c.name;
        EXPECT_NEAR(mesh->BoundsMax().y, c.max.y, 1e-5f) << c.name;
        EXPECT_EQ(mesh->Normals().size(), mesh->Vertices().size()) << c.name;
        EXPECT_EQ(mesh->Uv().size(), mesh->Vertices().size()) << c.name;
        EXPECT_GT(mesh->TriangleCount(), 0) << c.name;
        for (const Vector3& n : mesh->Normals())
            EXPECT_NEAR(n.Length(), 1.0f, 1e-4f) << c.name;
    }
    EXPECT_EQ(Mesh::Builtin("Box")->VertexCount(), 24);
    EXPECT_EQ(Mesh::Builtin("Box")->TriangleCount(), 12);
    EXPECT_FALSE(Mesh::Builtin("Teapot"));
}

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
    EXPECT_EQ(mesh.Version(), version);
    EXPECT_EQ(mesh.TriangleCount(), 1);
}

}  // namespace
}  // namespace engine
