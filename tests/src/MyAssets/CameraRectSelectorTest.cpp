/*
 * Checks how a selector enlarges the view of its listed cameras on screens narrower than 9:16. The
 * factor is 9:16 divided by the screen's width over height. Orthographic cameras and lenses get
 * the main camera's size times the factor, perspective ones their own field of view times the
 * factor. Fit fills a new selector and steps the runtime once, so the screen size, the main
 * camera's tag and its size must be set before that call.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MyAssets/CameraRectSelector.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/kit/VirtualCamera.h"

namespace {

/// A main camera and a listed set: an orthographic camera, a perspective camera (60 degrees), an
/// orthographic lens and a perspective lens (40 degrees).
struct Cameras {
    Cameras() {
        auto& mainObject = engine::CreateObject("main");
        mainObject.SetTag("MainCamera");
        main = mainObject.AddComponent<engine::Camera>();
        main->Orthographic = true;
        ortho = engine::CreateObject("ortho").AddComponent<engine::Camera>();
        ortho->Orthographic = true;
        // Differs from every main camera size used in the tests, so a fitted size can be told from
        // an untouched one.
        ortho->OrthographicSize = 3;
        // Keeps its default field of view, which the tests take to be 60.
        perspective = engine::CreateObject("perspective").AddComponent<engine::Camera>();
        orthoLens = engine::CreateObject("orthoLens").AddComponent<engine::kit::VirtualCamera>();
        orthoLens->Lens.Orthographic = true;
        orthoLens->Lens.OrthographicSize = 3;
        perspectiveLens = engine::CreateObject("perspectiveLens").AddComponent<engine::kit::VirtualCamera>();
        perspectiveLens->Lens.FieldOfView = 40;
    }

    /// Adds a selector with these lists (as a scene file would set them) and runs its start step.
    void Fit(std::vector<engine::Object*> cameras, std::vector<engine::Object*> virtualCameras) {
        // Null entries are kept as empty links, which lets a test put a hole in the middle of a
        // list.
        auto links = [](const std::vector<engine::Object*>& objects) {
            engine::FieldList list;
            for (engine::Object* o : objects)
                list.emplace_back(engine::ObjectLink{o});
            return list;
        };
        auto& selector = engine::CreateObject("selector").AddComponent<CameraRectSelector>();
        const engine::FieldMap fields{{"_cameras", links(cameras)},
                                      {"_virtualCameras", links(virtualCameras)}};
        engine::FieldVisitor loader = engine::FieldVisitor::Loader(fields);
        // The lists have to be filled before the step, because the selector starts during that
        // step and fits what it finds in them.
        selector.VisitFields(loader);
        runtime.Step(0.016f);
    }
    void FitAll() { Fit({ortho.Raw(), perspective.Raw()}, {orthoLens.Raw(), perspectiveLens.Raw()}); }

    engine::Runtime runtime;
    engine::Ref<engine::Camera> main, ortho, perspective;
    engine::Ref<engine::kit::VirtualCamera> orthoLens, perspectiveLens;
};

// Deriving from Cameras lets the tests use its members directly. The table tests create Cameras
// themselves instead, as they choose how long one set lives.
class CameraRectSelectorTest : public ::testing::Test, public Cameras {};

TEST(CameraRectSelectorCases, OnlyScreensNarrowerThanNineBySixteenAreFitted) {
    struct Case {
        int Width, Height;
        float MainSize;
        std::optional<float> Factor;  // none: nothing changes
    };
    // 1080 / 2400 and 720 / 1600 are both 0.45, and 0.5625 / 0.45 = 1.25. 1080 x 1920 is exactly
    // 0.5625 and is left alone, as are wider screens. A main size of 0 also prevents fitting, even
    // on a narrow screen.
    const Case cases[] = {
        {1080, 2400, 10, 1.25f}, {720, 1600, 5, 1.25f}, {1080, 1920, 10, {}},
        {1440, 1920, 10, {}},    {2400, 1080, 10, {}},  {1080, 2400, 0, {}},
    };
    for (const Case& c : cases) {
        // A fit changes the cameras, so each row starts from a new set.
        Cameras fixture;
        fixture.runtime.SetScreenSize(c.Width, c.Height);
        fixture.main->OrthographicSize = c.MainSize;
        fixture.FitAll();
        const std::string name = std::to_string(c.Width) + "x" + std::to_string(c.Height);
        // The 0 is a filler for rows without a factor; the conditionals below then pick the
        // unchanged value.
        const float f = c.Factor.value_or(0);
        EXPECT_FLOAT_EQ(fixture.ortho->OrthographicSize, c.Factor ? c.MainSize * f : 3) << name;
        EXPECT_FLOAT_EQ(fixture.perspective->FieldOfView, c.Factor ? 60 * f : 60) << name;
        EXPECT_FLOAT_EQ(fixture.orthoLens->Lens.OrthographicSize, c.Factor ? c.MainSize * f : 3) << name;
        EXPECT_FLOAT_EQ(fixture.perspectiveLens->Lens.FieldOfView, c.Factor ? 40 * f : 40) << name;
        EXPECT_FLOAT_EQ(fixture.main->OrthographicSize, c.MainSize) << name;  // not listed
    }
}

TEST_F(CameraRectSelectorTest, TheFactorIsTakenInSinglePrecisionStepsAndRepeatsForRepeatedEntries) {
    runtime.SetScreenSize(1080, 2400);
    main->OrthographicSize = 10;
    // The perspective camera is listed twice and so is scaled twice, about 60 * 1.25 * 1.25 =
    // 93.75. The main camera is an ordinary entry here and is changed too.
    Fit({perspective.Raw(), perspective.Raw(), main.Raw()}, {});
    // The checks below compare exactly, so the factor is computed in the same float steps; a plain
    // 1.25f would not match.
    const float factor = 1.0f / ((1080.0f / 2400.0f) / 0.5625f);
    EXPECT_GT(factor, 1.25f);  // a hair above
    EXPECT_EQ(perspective->FieldOfView, 60 * factor * factor);
    EXPECT_EQ(main->OrthographicSize, 10 * factor);  // read before any change
}

TEST_F(CameraRectSelectorTest, FaultsStopTheFittingWhereTheyHappen) {
    engine::LogCapture log;
    runtime.SetScreenSize(1080, 2400);
    main->OrthographicSize = 10;
    // The first camera is fitted to 10 * 1.25 = 12.5, then the null entry raises the fault.
    // Neither the camera after it nor the virtual camera list is reached, and one error is logged.
    Fit({ortho.Raw(), nullptr, perspective.Raw()}, {orthoLens.Raw()});
    EXPECT_FLOAT_EQ(ortho->OrthographicSize, 12.5f);
    EXPECT_EQ(perspective->FieldOfView, 60);
    EXPECT_EQ(orthoLens->Lens.OrthographicSize, 3);
    EXPECT_EQ(log.Errors().size(), 1u);

    log.Clear();
    main->Owner().SetTag("Untagged");
    // Undoes the 12.5 from the first fit, so the check can show that a selector without a main
    // camera changes nothing.
    ortho->OrthographicSize = 3;
    Fit({ortho.Raw()}, {});
    EXPECT_EQ(ortho->OrthographicSize, 3);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("selector"), std::string::npos);

    log.Clear();
    // Empty lists do not excuse a missing main camera: this selector logs an error, while the next
    // one, created after the tag is back, does not.
    Fit({}, {});
    main->Owner().SetTag("MainCamera");
    Fit({}, {});
    EXPECT_EQ(log.Errors().size(), 1u);  // only the selector without a main camera
}

}  // namespace

// A resized window: the next frame fits again from the values found before the first fitting, so
// going back to 9:16 restores them and a listed main camera does not compound its own factor.
TEST(CameraRectSelectorCases, AScreenChangeFitsAgainFromTheAuthoredValues) {
    Cameras fixture;
    fixture.runtime.SetScreenSize(1080, 2400);
    fixture.main->OrthographicSize = 4;
    // The factor is 1.25 again: the main size goes from 4 to 5 and the field of view from 60 to
    // 75.
    fixture.Fit({fixture.main.Raw(), fixture.perspective.Raw()}, {fixture.orthoLens.Raw()});
    EXPECT_NEAR(fixture.main->OrthographicSize, 5, 1e-5f);
    EXPECT_NEAR(fixture.perspective->FieldOfView, 75, 1e-4f);
    struct Step {
        int Width, Height;
        float Size, Lens, FieldOfView;
    };
    // 1080 / 2520 gives a factor of 1.3125, so 4 becomes 5.25; compounding on the fitted 5 would
    // give 6.5625. At 9:16 the lens returns to its own 3, not to the main camera's 4. 1080 / 2160
    // gives 1.125.
    for (const Step& s : {Step{1080, 2520, 5.25f, 5.25f, 78.75f}, Step{1080, 1920, 4, 3, 60},
                          Step{1080, 2160, 4.5f, 4.5f, 67.5f}}) {
        fixture.runtime.SetScreenSize(s.Width, s.Height);
        // The resize alone fits nothing that is checked here; the values are read after a frame
        // has run.
        fixture.runtime.Step(0.016f);
        const std::string name = std::to_string(s.Width) + "x" + std::to_string(s.Height);
        EXPECT_NEAR(fixture.main->OrthographicSize, s.Size, 1e-5f) << name;
        EXPECT_NEAR(fixture.orthoLens->Lens.OrthographicSize, s.Lens, 1e-5f) << name;
        EXPECT_NEAR(fixture.perspective->FieldOfView, s.FieldOfView, 1e-4f) << name;
    }
}
