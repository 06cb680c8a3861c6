// Every phone shape shows the whole level: at each screen size the level's camera fitting runs,
// and every screw and every hand slot, as their meshes are drawn, lies inside the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/BuildList.h"
#include "engine/core/Camera.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "puzzle/Screw.h"
#include "src/puzzle/GameRun.h"

namespace puzzle_test {
namespace {

struct ScreenSize {
    int Width, Height;
};

// The first and last are both 9:16 at different resolutions; the middle two are taller, 19.5:9 and
// 21:9.
constexpr ScreenSize Screens[] = {{1080, 1920}, {1080, 2340}, {1080, 2520}, {1440, 2560}};

/// How far the drawn meshes under `object` stay inside the screen (pixels; negative: outside).
float Inset(const engine::SceneObject& object, const engine::Camera& camera, int width, int height) {
    // Starts above any real pixel distance, so the first vertex replaces it. An object without
    // drawn vertices returns this value unchanged.
    float inset = 1e9f;
    for (const auto& renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Mesh* mesh = renderer->DrawnMesh();
        const engine::Matrix4x4 world = renderer->GetTransform().LocalToWorldMatrix();
        // A renderer without a mesh contributes an empty list and so doesn't affect the result.
        for (const engine::Vector3& v : mesh ? mesh->Vertices() : std::vector<engine::Vector3>{}) {
            const engine::Vector3 s = camera.WorldToScreenPoint(world.MultiplyPoint(v));
            // Distances to the left, lower-coordinate, right and upper-coordinate edges. At
            // 1080x1920 a vertex at (1070, 500) gives min(1070, 500, 10, 1420) = 10; one at x =
            // 1085 gives -5, and a single such vertex decides the whole object.
            inset = std::min(
                {inset, s.x, s.y, static_cast<float>(width) - s.x, static_cast<float>(height) - s.y});
        }
    }
    return inset;
}

TEST(LevelFit, EveryScrewAndHandSlotIsOnScreenOnEveryPhoneShape) {
    for (int level = 1; level <= 10; ++level) {
        for (const ScreenSize& screen : Screens) {
            const std::string name = "level " + std::to_string(level) + " at " +
                                     std::to_string(screen.Width) + "x" + std::to_string(screen.Height);
            // A new runtime for each level and size, so no state carries over. The size is set
            // before the load, so the level starts up with it.
            engine::Runtime runtime;
            runtime.SetScreenSize(screen.Width, screen.Height);
            runtime.SetBuildList(
                engine::BuildList::Load(std::filesystem::path(SCREW_ASSETS_DIR) / "build.json").Sources());
            runtime.LoadScene(level);
            // The first step completes the load and the start calls; camera and objects are looked
            // up only after it.
            runtime.Step(1.0f / 60);
            const engine::Camera& camera = *engine::Camera::Main();
            for (const auto& screw : engine::FindAll<Screw>())
                EXPECT_GT(Inset(screw->Owner(), camera, screen.Width, screen.Height), 0)
                    << name << ", " << screw->Owner().Name();
            int slots = 0;
            for (engine::Transform* slot :
                 runtime.ActiveScene().FindObject("Hand")->GetTransform().Children()) {
                // A prefix test: rfind from position 0 matches only at the start of the name.
                // Other children of the hand are skipped.
                if (slot->Owner().Name().rfind("Slot", 0) != 0)
                    continue;
                ++slots;
                EXPECT_GT(Inset(slot->Owner(), camera, screen.Width, screen.Height), 0)
                    << name << ", " << slot->Owner().Name();
            }
            // Without this count, a hand whose slots were renamed would pass with nothing checked.
            EXPECT_GE(slots, 5) << name;
        }
    }
}

// The runner draws at the size it is given.
TEST(LevelFit, TheRunnerDrawsAtTheScreenSizeAskedFor) {
    ScratchFolder folder;
    const GameRun run = RunLevel(
        1, {}, "--seconds 0.1 --screen 1080x2520 --screenshot-dir " + folder.Path().string(), folder.Path());
    // Stops here on failure, because the picture read next exists only after a successful run.
    ASSERT_EQ(run.Status, 0) << run.Err;
    const engine::PngImage image = engine::LoadPng((folder.Path() / "end.png").string());
    EXPECT_EQ(image.Width, 1080);
    EXPECT_EQ(image.Height, 2520);
    // A malformed size must be refused with status 2 and a message on stderr, not replaced by a
    // default. The folder is reused; the redirection overwrites the earlier error text.
    const GameRun bad = RunLevel(1, {}, "--screen 1080by2520", folder.Path());
    EXPECT_EQ(bad.Status, 2);
    EXPECT_NE(bad.Err.find("--screen needs WIDTHxHEIGHT"), std::string::npos) << bad.Err;
}

}  // namespace
}  // namespace puzzle_test
