// Animation clips and controllers read from their files, and the errors that name a bad file.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "support/MathExpect.h"

namespace engine {
namespace {

// The constructor points the process-wide asset database at the fixture assets before each test
// body runs, and Play then starts a named scene from them. Tests that need no running scene, such
// as the one for refused files, use the database directly.
class AnimationAssetsTest : public ::testing::Test {
protected:
    AnimationAssetsTest() : _assets(AssetDatabase::Current()) {
        _assets.SetRoot(SCREW_FIXTURES_DIR "/assets");
    }

    // One 0.1 s step follows the load, so the animators have had their first frame before a test
    // looks at them. Timings in a test count from the end of this step.
    void Play(const char* scene) {
        _runtime.LoadScene(SceneFile::Load(std::string(SCREW_FIXTURES_DIR "/assets/scenes/") + scene));
        _runtime.Step(0.1f);
    }

    // Members are initialised in declaration order, so the Runtime is built before
    // AssetDatabase::Current() is called for the reference below. Keep this order.
    Runtime _runtime;
    AssetDatabase& _assets;
};

TEST_F(AnimationAssetsTest, AControllerFilePlaysItsClipsOnTheObjectsUnderTheAnimator) {
    Play("animator-tool.json");
    SceneObject& gatherer = *_runtime.ActiveScene().FindObject("Gatherer");
    Transform& arm = gatherer.GetTransform().GetChild(0);
    Animator& animator = *gatherer.GetComponent<Animator>();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    tests::ExpectNear(arm.LocalPosition(), {0, 1, 0});

    animator.SetTrigger("Pickaxe");
    // Six steps make 0.3 s while the swing has played 0.25 s, so one 0.05 s step passes before its
    // clock runs.
    _runtime.StepFrames(6, 0.05f);  // the swing has played 0.25 s of 0.5: halfway, eased
    EXPECT_EQ(animator.CurrentStateName(), "Swing");
    tests::ExpectNear(arm.LocalPosition(), {0, 0.5f, 0.5f});
    EXPECT_GT(tests::Alignment(arm.LocalRotation(), Quaternion::Euler({45, 0, 0})), 0.9999f);
    // Eight more steps bring the time since the trigger to 0.7 s, beyond the 0.5 s swing and the
    // 0.1 s fade together, so no transition may be left over.
    _runtime.StepFrames(8, 0.05f);  // past the exit time, and through the 0.1 s fade back
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FALSE(animator.IsInTransition());
    tests::ExpectNear(arm.LocalPosition(), {0, 1, 0});
}

TEST_F(AnimationAssetsTest, BadAnimationFilesAreRefusedWithTheFileAndPlace) {
    struct Case {
        const char* file;
        const char* message;
    };
    const std::string dir = SCREW_FIXTURES_DIR "/assets/animations/";
    // The messages are fragments without the root folder. The missing-clip case expects the name
    // of the absent clip, which the controller's own file name does not contain.
    const Case cases[] = {
        {"unknown-parameter.json",
         "unknown-parameter.json: $.fields.Transitions[0].Conditions[0].Parameter: unknown parameter "
         "\"Axe\""},
        {"missing-clip.json", "missing.json"},
        {"no-clip.json", "no-clip.json: $.fields.States[0].Clip: state \"Idle\" names no clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            _assets.Load(std::string("animations/") + c.file);
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            // This second search makes the missing-clip error name the controller as well as the
            // clip it could not find.
            EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << error.what();
        }
    }
}

TEST_F(AnimationAssetsTest, AClipPathThatNamesNoObjectIsLoggedWithTheClipFile) {
    // The capture must exist before Play, because the error is logged during the load or the first
    // step.
    LogCapture log;
    Play("animator-elsewhere-controller.json");
    // A fatal check, since the next one reads element 0.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(
        log.Errors()[0].find("animations/elsewhere.json: $.fields.Curves[0].Path: no object \"Arm/Pickaxe\" "
                             "under \"Gatherer\""),
        std::string::npos)
        << log.Errors()[0];
    _runtime.Step(0.1f);  // the animator stays still, the frames go on
    EXPECT_EQ(_runtime.ActiveScene().FindObject("Gatherer")->GetComponent<Animator>()->CurrentStateName(),
              "");
}

}  // namespace
}  // namespace engine
