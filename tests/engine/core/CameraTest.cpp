#include "engine/core/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Values a scene may pass through at run time: the projection is not built from them (it would
// divide by zero), the camera says so once, and it works again once the values are sound.
TEST(Camera, ADegenerateProjectionIsLoggedOnceAndNotBuilt) {
    Runtime runtime;
    Camera& camera = CreateObject("Eye").AddComponent<Camera>();
    struct Case {
        const char* Name;
        bool Orthographic;
        float Size, FieldOfView, Near, Far;
    };
    const Case cases[] = {
        {"orthographic size 0", true, 0, 60, 0.3f, 1000},
        {"field of view 0", false, 5, 0, 0.3f, 1000},
        {"near clip at far clip", false, 5, 60, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Camera& eye = CreateObject("Eye").AddComponent<Camera>();
        eye.Orthographic = c.Orthographic;
        eye.OrthographicSize = c.Size;
        eye.FieldOfView = c.FieldOfView;
        eye.NearClip = c.Near;
        eye.FarClip = c.Far;
        LogCapture log;
        for (int frame = 0; frame < 3; ++frame) {
            const Matrix4x4 projection = eye.ProjectionMatrix();
            for (float value : projection.m)
                EXPECT_TRUE(std::isfinite(value));
        }
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("camera \"Eye\""), std::string::npos) << log.Errors()[0];
    }
    LogCapture log;
    const Matrix4x4 sound = camera.ProjectionMatrix();
    EXPECT_NE(sound.m[0], 1.0f) << "a sound camera projects as before";
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace engine
