// The render service keeps its draw list from frame to frame; each case changes one thing the list
// copies after a first frame, and the next frame must draw the new state.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderService.h"
#include "support/MathExpect.h"

namespace engine {
namespace {

// A camera and three pieces under one parent, sharing one material, drawn once.
class PieceScene {
public:
    // Ends with one step, so the draw list is already filled when a case makes its change.
    PieceScene() {
        SceneObject& cameraObject = CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<Camera>();
        parent = &CreateObject("Parent");
        otherParent = &CreateObject("Other parent");
        // Off the origin, unlike the first parent, so that a change of parent can show in a
        // piece's world position.
        otherParent->GetTransform().SetLocalPosition({0, 5, 0});
        for (int i = 0; i < 3; ++i) {
            SceneObject& object = CreateObject("Piece " + std::to_string(i));
            object.GetTransform().SetParent(&parent->GetTransform());
            object.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
            // The middle piece has a different mesh from its neighbours, so a draw that picks up
            // another piece's mesh can be noticed.
            object.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Builtin(i == 1 ? "Screw" : "Box"));
            MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
            renderer.SetSharedMaterial(Ref<Material>(*lit));
            pieces.emplace_back(renderer);
        }
        runtime.Step(0.02f);
    }

    // Callers ask for the frame again after a step rather than hold on to the reference.
    const RecordedFrame& Recorded() {
        return runtime.Service<RenderService>().BackendAs<NullRenderBackend>()->LastFrame();
    }

    // Every listed piece draws its current mesh, materials and placement, and nothing else is
    // drawn; draws are grouped by material, blended ones last.
    void ExpectDrawsFollowTheScene(const std::string& name) {
        const RecordedFrame& frame = Recorded();
        // Summed from the scene as it is now, not from the first frame, and compared with the
        // whole frame after the loop.
        size_t expected = 0;
        for (const Ref<MeshRenderer>& piece : pieces) {
            // Destroyed, disabled and inactive pieces add nothing to the total, so a draw left
            // over from one of them makes the final count too high.
            if (!piece || !piece->IsActiveAndEnabled())
                continue;
            // One draw is expected for each material that is alive and has a shader, and none if
            // the piece has no mesh. Two such materials on one piece mean two draws.
            std::vector<const Material*> materials;
            for (const Ref<Material>& m : piece->SharedMaterials()) {
                if (m && m->GetShader() && piece->DrawnMesh())
                    materials.push_back(m.Raw());
            }
            const auto draws = frame.DrawsOf(*piece);
            // A mismatch leaves this function only; the calling test goes on with its next check.
            ASSERT_EQ(draws.size(), materials.size()) << name << ": " << piece->Owner().Name();
            expected += draws.size();
            const Transform& t = piece->GetTransform();
            for (const RecordedMeshDraw* draw : draws) {
                EXPECT_EQ(draw->DrawnMesh.Raw(), piece->DrawnMesh()) << name;
                EXPECT_NE(std::find(materials.begin(), materials.end(), draw->DrawnMaterial.Raw()),
                          materials.end())
                    << name;
                // The origin shows the position alone; the point (1, 1, 1) below also brings in
                // rotation and scale.
                EXPECT_TRUE(tests::Near(draw->Model.MultiplyPoint({0, 0, 0}), t.Position())) << name;
                EXPECT_TRUE(tests::Near(draw->Model.MultiplyPoint({1, 1, 1}), t.TransformPoint({1, 1, 1})))
                    << name;
                // Compared with the material's present colour, so a value copied in an earlier
                // frame and not refreshed fails here.
                EXPECT_TRUE(tests::Near(draw->GetColor("_Color"), draw->DrawnMaterial->GetColor("_Color")))
                    << name;
            }
        }
        EXPECT_EQ(frame.Meshes.size(), expected) << name;
        // Holds the materials whose run of draws has ended. For draws A, A, B, A, the third adds A
        // to the list and the fourth finds A there, which is reported as a split.
        std::vector<const Material*> seen;
        bool blended = false;
        for (size_t i = 0; i < frame.Meshes.size(); ++i) {
            const Material* m = frame.Meshes[i].DrawnMaterial.Raw();
            const bool blend = m->GetShader()->Definition().AlphaBlend;
            EXPECT_FALSE(blended && !blend) << name << ": an opaque draw after a blended one";
            blended = blend;
            if (i > 0 && m != frame.Meshes[i - 1].DrawnMaterial.Raw()) {
                EXPECT_EQ(std::find(seen.begin(), seen.end(), m), seen.end()) << name << ": material split";
                seen.push_back(frame.Meshes[i - 1].DrawnMaterial.Raw());
            }
        }
    }

    // Declared first, so it is alive while the materials below look up their shaders and is
    // destroyed after them.
    Runtime runtime;
    // The scene owns the materials and the renderers hold only Refs. Resetting this pointer
    // therefore leaves the pieces without a material and expects no draws.
    std::unique_ptr<Material> lit = std::make_unique<Material>("Lit", Shader::Find("Lit"));
    std::unique_ptr<Material> unlit = std::make_unique<Material>("Unlit", Shader::Find("Unlit"));
    Camera* camera = nullptr;
    SceneObject* parent = nullptr;
    SceneObject* otherParent = nullptr;
    // Refs rather than pointers, because cases destroy pieces and the check must be able to tell.
    std::vector<Ref<MeshRenderer>> pieces;
};

TEST(DrawList, TheNextFrameDrawsWhatChanged) {
    struct Case {
        const char* name;
        // May step the runtime itself when a change needs a frame in between; the loop below adds
        // the step that has to show the result.
        std::function<void(PieceScene&)> change;
        size_t expectedDraws;
    };
    // The explicit return type matters: without it the lambda would return the renderer by value
    // instead of the one in the scene.
    auto piece = [](PieceScene& t, int i) -> MeshRenderer& { return *t.pieces[static_cast<size_t>(i)]; };
    const Case cases[] = {
        {"moved",
         [&](PieceScene& t) {
             piece(t, 0).GetTransform().SetLocalPosition({0, 2, 0});
         },
         3},
        {"parent moved and turned",
         [](PieceScene& t) {
             t.parent->GetTransform().SetLocalPosition({1, 1, 1});
             t.parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
         },
         3},
        {"re-parented",
         [&](PieceScene& t) { piece(t, 1).GetTransform().SetParent(&t.otherParent->GetTransform(), false); },
         3},
        {"parent re-parented",
         [](PieceScene& t) { t.parent->GetTransform().SetParent(&t.otherParent->GetTransform(), false); }, 3},
        {"material swapped", [&](PieceScene& t) { piece(t, 2).SetSharedMaterial(Ref<Material>(*t.unlit)); },
         3},
        {"material instanced",
         [&](PieceScene& t) { piece(t, 0).Material()->SetColor("_Color", Color(1, 0, 0, 1)); }, 3},
        {"second material added",
         [&](PieceScene& t) {
             // Piece 0 now needs a draw for each material, and the other two pieces one each,
             // which makes four.
             piece(t, 0).SetSharedMaterials({Ref<Material>(*t.lit), Ref<Material>(*t.unlit)});
         },
         4},
        {"shader made blended",
         [&](PieceScene& t) {
             // Gives the frame two material groups, so there is an order between them to change.
             // The step after it records that order.
             piece(t, 2).SetSharedMaterial(Ref<Material>(*t.unlit));
             t.runtime.Step(0.02f);
             // The material drawn first must now go last.
             t.Recorded().Meshes.at(0).DrawnMaterial->SetShader(Shader::Find("Unlit/Transparent"));
         },
         3},
        {"material destroyed", [](PieceScene& t) { t.lit.reset(); }, 0},
        {"mesh swapped",
         [&](PieceScene& t) {
             // The change is made on the filter, not the renderer, so the draw list has to learn
             // of it through another component.
             piece(t, 1).GetComponent<MeshFilter>()->SetSharedMesh(Mesh::Builtin("Cylinder"));
         },
         3},
        {"mesh filter destroyed", [&](PieceScene& t) { Destroy(*piece(t, 1).GetComponent<MeshFilter>()); },
         2},
        {"disabled", [&](PieceScene& t) { piece(t, 0).SetEnabled(false); }, 2},
        {"object deactivated", [&](PieceScene& t) { piece(t, 2).Owner().SetActive(false); }, 2},
        // The first piece's slot goes to the last one, whose later moves must still reach its draw.
        {"first renderer destroyed, then the last moved",
         [&](PieceScene& t) {
             Destroy(piece(t, 0).Owner());
             // A frame without piece 0 comes between the two changes, so the move meets the
             // rearranged list.
             t.runtime.Step(0.02f);
             piece(t, 2).GetTransform().SetLocalPosition({4, 4, 0});
         },
         2},
        {"moved while disabled, then enabled",
         [&](PieceScene& t) {
             piece(t, 0).SetEnabled(false);
             // Draws a frame without the piece, so that the move happens while it is not being
             // drawn. Once enabled it must appear at the new place, not where it was last drawn.
             t.runtime.Step(0.02f);
             piece(t, 0).GetTransform().SetLocalPosition({0, -3, 0});
             t.runtime.Step(0.02f);
             piece(t, 0).SetEnabled(true);
         },
         3},
        {"moved while no camera looked",
         [](PieceScene& t) {
             t.camera->Owner().SetActive(false);
             t.runtime.Step(0.02f);
             // Confirms that the frame without a camera drew nothing. The parent moves after that
             // empty frame and before the next drawn one.
             EXPECT_TRUE(t.Recorded().Meshes.empty());
             t.parent->GetTransform().SetLocalPosition({0, 0, 3});
             t.camera->Owner().SetActive(true);
         },
         3},
        {"own mesh destroyed",
         [&](PieceScene& t) {
             // Owned by this lambda, so the mesh dies when the change returns, before the frame
             // that is checked. Piece 1 then has nothing to draw and two draws remain.
             auto mesh = std::make_unique<Mesh>("Own");
             mesh->SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2});
             piece(t, 1).GetComponent<MeshFilter>()->SetSharedMesh(Ref<Mesh>(*mesh));
             t.runtime.Step(0.02f);
             // Makes sure the mesh really was in the list before it is destroyed; otherwise the
             // case would prove nothing.
             EXPECT_EQ(t.Recorded().DrawsOf(piece(t, 1)).at(0)->DrawnMesh.Raw(), mesh.get());
         },
         2},
        {"mesh filter added to a renderer without one",
         [](PieceScene& t) {
             SceneObject& object = CreateObject("Late filter");
             MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
             renderer.SetSharedMaterial(Ref<Material>(*t.unlit));
             // Joins the list of pieces so that the check below covers it as a fourth one.
             t.pieces.emplace_back(renderer);
             t.runtime.Step(0.02f);
             // Without a filter the new renderer has no mesh, so the count stays at three until
             // one is attached.
             EXPECT_EQ(t.Recorded().Meshes.size(), 3u);
             // Given its mesh before it is attached: the renderer hears of it as it is created.
             auto filter = std::make_unique<MeshFilter>();
             filter->SetSharedMesh(Mesh::Builtin("Box"));
             object.Attach(std::move(filter));
         },
         4},
        {"material value set", [](PieceScene& t) { t.lit->SetColor("_Color", Color(0, 1, 0, 1)); }, 3},
        {"value set on one of two materials",
         [&](PieceScene& t) {
             piece(t, 2).SetSharedMaterial(Ref<Material>(*t.unlit));
             // Both materials are drawn once before one of them changes, so the new colour must
             // reach the draw of piece 2 while the other two keep theirs.
             t.runtime.Step(0.02f);
             t.unlit->SetColor("_Color", Color(0, 0, 1, 1));
         },
         3},
    };
    for (const Case& c : cases) {
        // A new scene and runtime for each case, so no change carries over into the next.
        PieceScene t;
        c.change(t);
        t.runtime.Step(0.02f);
        t.ExpectDrawsFollowTheScene(c.name);
        // A fixed number from the table, independent of the scene. The check above derives its
        // count from the same objects it tests, so it would accept a piece that wrongly lost its
        // mesh.
        EXPECT_EQ(t.Recorded().Meshes.size(), c.expectedDraws) << c.name;
        // A steady frame after the change keeps it.
        t.runtime.Step(0.02f);
        t.ExpectDrawsFollowTheScene(std::string(c.name) + ", next frame");
    }
}

}  // namespace
}  // namespace engine
