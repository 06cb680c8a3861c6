#include "engine/render/NullRenderBackend.h"

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

namespace engine {
namespace {

// The backend keeps what it recorded while the frame's stamps say nothing changed; a frame built
// by hand carries no stamps and is recorded in full every time.
TEST(NullRenderBackend, RecordsAFrameWithoutStampsInFull) {
    Material red("Red", Shader::Find("Unlit")), blue("Blue", Shader::Find("Unlit"));
    red.SetColor("_Color", Color(1, 0, 0, 1));
    blue.SetColor("_Color", Color(0, 0, 1, 1));
    NullRenderBackend backend;
    RenderFrame frame;
    frame.Meshes.push_back(
        {Mesh::Builtin("Box").Raw(), &red, nullptr, Matrix4x4::TRS({1, 0, 0}, Quaternion(), Vector3::One())});
    backend.Render(frame);

    frame.Meshes[0] = {Mesh::Builtin("Screw").Raw(), &blue, nullptr,
                       Matrix4x4::TRS({0, 2, 0}, Quaternion(), Vector3::One())};
    backend.Render(frame);

    const RecordedMeshDraw& draw = backend.LastFrame().Meshes.at(0);
    EXPECT_EQ(draw.DrawnMaterial.Raw(), &blue);
    EXPECT_EQ(draw.DrawnMesh.Raw(), Mesh::Builtin("Screw").Raw());
    EXPECT_EQ(draw.GetColor("_Color"), Color(0, 0, 1, 1));
    EXPECT_EQ(draw.Model.MultiplyPoint({0, 0, 0}).y, 2.0f);
}

}  // namespace
}  // namespace engine
