/*
 * Checks that a camera's lens survives instantiation field by field, and that loading a value of
 * the wrong type fails with an error naming the nested field.
 */
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/kit/VirtualCamera.h"

namespace {

TEST(VirtualCameraTest, TheLensTravelsThroughSerializedFields) {
    engine::Runtime runtime;
    auto& original = engine::CreateObject("rig");
    auto& camera = original.AddComponent<engine::kit::VirtualCamera>();
    camera.Lens = {true, 7.5f, 35};
    const auto copy = engine::Instantiate(original).GetComponent<engine::kit::VirtualCamera>();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Lens.Orthographic);
    EXPECT_EQ(copy->Lens.OrthographicSize, 7.5f);
    EXPECT_EQ(copy->Lens.FieldOfView, 35);

    // The text sits one map deep, so the error's path must join both levels, "Lens" and
    // "FieldOfView", with a dot.
    const engine::FieldMap bad{{"Lens", engine::FieldMap{{"FieldOfView", std::string("wide")}}}};
    engine::FieldVisitor loader = engine::FieldVisitor::Loader(bad);
    try {
        copy->VisitFields(loader);
        FAIL() << "a text field of view was accepted";
    } catch (const engine::FieldError& error) {
        EXPECT_EQ(error.Path(), "Lens.FieldOfView");
    }
}

}  // namespace
