/*
 * Opens a real window, checks that the runtime takes over its drawable size, and reads back a
 * pixel of a frame drawn through the window's OpenGL context.
 */
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Camera.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderService.h"

namespace engine {
namespace {

TEST(Window, ReportsItsDrawableSizeAndDrawsThroughItsContext) {
    Runtime runtime;  // 1080 x 1920 until the window reports its own size
    // Declared after the runtime, so it is destroyed first, while the runtime's render service
    // still exists.
    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>();
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << "no window can be opened here: " << error.what();
    }
    EXPECT_EQ(runtime.ScreenWidth(), window->DrawableWidth());
    EXPECT_EQ(runtime.ScreenHeight(), window->DrawableHeight());
    // Cross-multiplied to stay in integers: 1080 x 1920 gives 17280 on both sides.
    EXPECT_EQ(window->DrawableWidth() * 16, window->DrawableHeight() * 9) << "phone portrait proportions";

    SceneObject& cameraObject = CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>().ClearColor = Color(0, 1, 0, 1);
    RenderService& service = runtime.Service<RenderService>();
    service.SetBackend(GlRenderBackend::CreateForWindow(*window));
    runtime.SetTargetFrameRate(60);
    runtime.SetVSyncCount(0);
    runtime.Step(0.02f);
    window->Present();

    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    // Fatal on failure, because the checks below index into pixels. The clear colour is pure
    // green, so the first pixel has 0 in byte 0 and 255 in byte 1.
    ASSERT_TRUE(service.Backend().ReadPixels(pixels, width, height));
    EXPECT_EQ(width, window->DrawableWidth());
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[0], 0);
    service.SetBackend(nullptr);  // the backend goes before its window
}

}  // namespace
}  // namespace engine
