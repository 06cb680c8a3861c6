/*
 * Tests the emission flash of FlashMaterial on real renderers, with frames stepped by hand.
 * MakeSlot builds an object with mesh, renderer and flash; one Step then lets the component take
 * its material, and only after that may Flash be called. Flash sets the colour at once and starts
 * a tween to black, which later steps advance in scaled game time. The tests read the colour back
 * from the renderer and count active tweens to see how fades overlap, stay apart between
 * renderers, or fail when the setup is incomplete.
 */
#include "MyAssets/FlashMaterial.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/TweenEngine.h"
#include "support/MathExpect.h"

namespace {

using engine::Color;

constexpr Color Yellow{1, 1, 0, 1};

// Slot renderers that share one authored material, each with its own flash.
class FlashFixture : public ::testing::Test {
protected:
    // The flash's fields are filled in after AddComponent but before the first Step, which is when
    // the component looks at Target. A test must therefore step once between MakeSlot and Flash.
    FlashMaterial& MakeSlot(const std::string& name, float duration) {
        engine::SceneObject& object = engine::CreateObject(name);
        object.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::Mesh::Builtin("Box"));
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetSharedMaterial(engine::Ref<engine::Material>(*authored));
        auto& flash = object.AddComponent<FlashMaterial>();
        flash.Target = renderer;
        flash.Color = Yellow;
        flash.Duration = duration;
        return flash;
    }
    // Reads the material in the renderer's own list and not the authored one, because the flash
    // changes only the former. The at(0) throws if the renderer has no material.
    static Color Emission(FlashMaterial& flash) {
        return flash.Target->Materials().at(0)->GetColor("_EmissionColor");
    }

    engine::Runtime runtime;
    // Declared after runtime, so it is created once the runtime exists and destroyed before it.
    std::unique_ptr<engine::Material> authored =
        std::make_unique<engine::Material>("Slot", engine::Shader::Find("Lit"));
};

struct FadeCase {
    const char* Name;
    float Duration;
    float TimeScale;
    int Steps;  // frames of 0.125 s after the call
    Color Expected;
    // Lets the test framework print a failing case by its name instead of as raw bytes.
    friend void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.Name; }
};

class FadeTest : public FlashFixture, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, SetsTheColourAtOnceThenFadesToOpaqueBlackInGameTime) {
    const FadeCase& c = GetParam();
    FlashMaterial& flash = MakeSlot("Slot", c.Duration);
    runtime.Step(0.125f);  // start step takes the material
    // Set after the start step and before the flash, so the whole fade runs at this scale.
    runtime.SetTimeScale(c.TimeScale);

    flash.Flash();
    EXPECT_TRUE(tests::Near(Emission(flash), Yellow)) << "right after the call";
    runtime.StepFrames(c.Steps, 0.125f);
    EXPECT_TRUE(tests::Near(Emission(flash), c.Expected)) << "after the steps";
}

// Time passed is steps times 0.125 s: two steps are half of a 0.5 s fade and four complete it.
// Even with zero duration the colour shows right after the call and turns black only on the next
// update. At time scale 0, eight frames add no time at all. The lambda turns each name into a test
// name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FadeTest,
    ::testing::Values(
        // Half the time on the out-quad curve: 1 - (1 - 0.5)^2 = 0.75 of the way to black.
        FadeCase{"Halfway", 0.5f, 1, 2, Color{0.25f, 0.25f, 0, 1}},
        FadeCase{"AtTheEnd", 0.5f, 1, 4, Color::Black()}, FadeCase{"LongAfter", 0.5f, 1, 9, Color::Black()},
        FadeCase{"ZeroDurationEndsAtFirstUpdate", 0, 1, 1, Color::Black()},
        FadeCase{"TimeScaleZeroHoldsTheColour", 0.5f, 0, 8, Yellow}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FlashFixture, TimeScaleZeroHoldsTheFadeUntilTimeRunsAgain) {
    FlashMaterial& flash = MakeSlot("Slot", 0.5f);
    runtime.Step(0.125f);
    runtime.SetTimeScale(0);
    flash.Flash();
    runtime.StepFrames(4, 0.125f);
    runtime.SetTimeScale(1);
    runtime.StepFrames(2, 0.125f);
    EXPECT_TRUE(tests::Near(Emission(flash), Color{0.25f, 0.25f, 0, 1}))
        << "half the fade after time runs again";
}

TEST_F(FlashFixture, ASecondFlashRestartsTheColourAndBothFadesRunToBlack) {
    FlashMaterial& flash = MakeSlot("Slot", 0.5f);
    runtime.Step(0.125f);
    flash.Flash();
    runtime.StepFrames(2, 0.125f);
    EXPECT_TRUE(tests::Near(Emission(flash), Color{0.25f, 0.25f, 0, 1})) << "first fade halfway";

    // From here the two fades overlap: the first has two frames left and the second four. Both
    // write the same colour property, so what shows depends on which one writes last.
    flash.Flash();
    EXPECT_TRUE(tests::Near(Emission(flash), Yellow)) << "second flash";
    EXPECT_EQ(engine::TweenEngine::Current().ActiveCount(), 2) << "the first fade is not stopped";
    runtime.StepFrames(2, 0.125f);
    // The first fade has ended; the later fade writes last, so it shows.
    EXPECT_EQ(engine::TweenEngine::Current().ActiveCount(), 1);
    EXPECT_TRUE(tests::Near(Emission(flash), Color{0.25f, 0.25f, 0, 1})) << "second fade halfway";
    runtime.StepFrames(2, 0.125f);
    EXPECT_TRUE(tests::Near(Emission(flash), Color::Black())) << "both ended";
}

// One frame takes the first slot a quarter of the way through its fade, so it is still visibly lit
// while the others are compared with it.
TEST_F(FlashFixture, RenderersSharingOneAuthoredMaterialFlashIndependently) {
    FlashMaterial& first = MakeSlot("First", 0.5f);
    FlashMaterial& second = MakeSlot("Second", 0.5f);
    runtime.Step(0.125f);

    first.Flash();
    runtime.Step(0.125f);
    EXPECT_NE(Emission(first), Color());
    EXPECT_EQ(Emission(second), Color::Black()) << "the shader's default; the other slot is untouched";
    EXPECT_EQ(authored->GetColor("_EmissionColor"), Color::Black()) << "the authored material is untouched";
    EXPECT_NE(first.Target->Materials().at(0), second.Target->Materials().at(0));
}

// No frame has run, so the component holds no material yet. The fault must come before any colour
// is set or tween started, which the two checks after it confirm.
TEST_F(FlashFixture, FlashBeforeTheStartStepFaultsAndChangesNothing) {
    FlashMaterial& flash = MakeSlot("Slot", 0.5f);
    EXPECT_THROW(flash.Flash(), engine::MissingReferenceError);
    EXPECT_EQ(engine::TweenEngine::Current().ActiveCount(), 0);
    EXPECT_EQ(Emission(flash), Color::Black());
}

// LoggedFault is a part of the expected message and tells the two kinds of bad setup apart.
struct BadTargetCase {
    const char* Name;
    bool HasRenderer;
    const char* LoggedFault;
    friend void PrintTo(const BadTargetCase& c, std::ostream* os) { *os << c.Name; }
};

class BadTargetTest : public FlashFixture, public ::testing::WithParamInterface<BadTargetCase> {};

// A fault in the start step is logged by the frame loop and does not leave Step. The component
// then still has no material, so a later Flash throws the same error as one called too early.
TEST_P(BadTargetTest, StartStepFaultIsLoggedAndLaterFlashesFault) {
    const BadTargetCase& c = GetParam();
    engine::SceneObject& object = engine::CreateObject("Slot");
    auto& flash = object.AddComponent<FlashMaterial>();
    if (c.HasRenderer) {
        object.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::Mesh::Builtin("Box"));
        flash.Target = object.AddComponent<engine::MeshRenderer>();  // no material
    }
    // Opened before the step so that it catches the start step's message.
    engine::LogCapture log;
    runtime.Step(0.125f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Slot"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(c.LoggedFault), std::string::npos) << log.Errors()[0];
    EXPECT_THROW(flash.Flash(), engine::MissingReferenceError);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadTargetTest,
                         ::testing::Values(BadTargetCase{"NoTarget", false, "not assigned"},
                                           BadTargetCase{"NoMaterial", true, "has no material"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
