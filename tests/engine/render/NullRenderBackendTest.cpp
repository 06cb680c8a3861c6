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

// A frame names the draws moved since a given frame; a backend that last recorded another frame
// (it missed one) must copy every matrix, not just the named ones.
TEST(NullRenderBackend, CopiesOnlyTheMovedMatricesOfTheFrameItRecordedLast) {
    Material red("Red", Shader::Find("Unlit"));
    NullRenderBackend backend;
    RenderFrame frame;
    frame.MeshListVersion = frame.ModelsVersion = 1;
    auto place = [&](size_t draw, float x) {
        frame.Meshes[draw].Model = Matrix4x4::TRS({x, 0, 0}, Quaternion(), Vector3::One());
    };
    auto recordedX = [&](size_t draw) {
        return backend.LastFrame().Meshes.at(draw).Model.MultiplyPoint({}).x;
    };
    frame.Meshes.assign(2, {Mesh::Builtin("Box").Raw(), &red, nullptr, {}});
    place(0, 1);
    place(1, 2);
    backend.Render(frame);

    // Frame 2 (draw 0 moved) never reaches the backend; frame 3 moves draw 1 since frame 2.
    place(0, 10);
    place(1, 20);
    frame.ModelsVersion = 3;
    frame.MovedSince = 2;
    frame.MovedDraws = {1};
    backend.Render(frame);
    EXPECT_EQ(recordedX(0), 10.0f);
    EXPECT_EQ(recordedX(1), 20.0f);

    // Frame 4 moves draw 0 since frame 3, which the backend recorded.
    place(0, 100);
    frame.ModelsVersion = 4;
    frame.MovedSince = 3;
    frame.MovedDraws = {0};
    backend.Render(frame);
    EXPECT_EQ(recordedX(0), 100.0f);
    EXPECT_EQ(recordedX(1), 20.0f);
}

}  // namespace
}  // namespace engine
