/*
 * Pins down rules of the object model that other code leans on: the order and handedness of Euler
 * rotations, immediate removal of a component, and what an absent reference reports. The removal
 * tests record steps in a shared list to show what happens inside the call and what after it. The
 * reference test removes a component first and then compares the exception texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"
#include "support/MathExpect.h"

namespace engine {
namespace {

TEST(ObjectModelTest, EulerAnglesTurnTheBasisZThenXThenYInALeftHandedFrame) {
    const Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    struct Case {
        Vector3 Degrees;
        Vector3 Basis;
        Vector3 Expected;
    };
    // Single axes fix the handedness; the pairs fail for any other order of application.
    const Case cases[] = {
        {{0, 90, 0}, right, {0, 0, -1}},    {{90, 0, 0}, up, {0, 0, 1}}, {{0, 0, 90}, right, {0, 1, 0}},
        {{90, 90, 0}, forward, {0, -1, 0}},  // X before Y (Y first would give right)
        {{0, 90, 90}, right, {0, 1, 0}},     // Z before Y (Y first would give back)
        {{90, 0, 90}, right, {0, 0, 1}},     // Z before X (X first would give up)
        {{90, 90, 90}, up, {0, 0, 1}},       // Z turns up to left, X keeps it, Y turns it forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tests::Printed(c.Degrees) + " on " + tests::Printed(c.Basis));
        // The tolerance takes up float rounding, as a quarter turn does not give exact zeros.
        EXPECT_TRUE(tests::Near(Quaternion::Euler(c.Degrees) * c.Basis, c.Expected, 1e-5f));
    }
}

// No fixture empties this list, so a test must clear it before the part it wants to compare.
std::vector<std::string> g_steps;

// Records its frame, disable and destroy steps, and can remove itself in the middle of a frame
// step to test that case.
class Stepper : public Component {
public:
    ENGINE_OBJECT_TYPE(Stepper)
    std::string Label;
    bool RemoveSelfInFrame = false;

protected:
    void OnFrame() override {
        g_steps.push_back(Label + ".frame");
        if (RemoveSelfInFrame) {
            // Disable and destroy run before this call returns, but the memory must stay valid
            // until OnFrame is left, because Label is read again on the next line.
            RemoveComponentNow(*this);
            g_steps.push_back(Label + ".after-remove");  // the call returns into a live method
        }
    }
    void OnDisable() override { g_steps.push_back(Label + ".disable"); }
    void OnDestroy() override { g_steps.push_back(Label + ".destroy"); }
};

TEST(ObjectModelTest, RemovingAComponentAtOnceRunsItsLastStepsInTheCallAndLeavesTheRest) {
    Runtime runtime;
    SceneObject& object = CreateObject("object");
    Stepper& first = object.AddComponent<Stepper>();
    first.Label = "first";
    Stepper& second = object.AddComponent<Stepper>();
    second.Label = "second";
    const Ref<Stepper> firstRef(first);
    // Brings both components into normal running before the removal; the frame events it records
    // are then thrown away.
    runtime.Step(0.02f);
    g_steps.clear();

    RemoveComponentNow(first);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"first.disable", "first.destroy"})) << "within the call";
    EXPECT_FALSE(firstRef) << "absent at once";
    // With the first gone, the search by type falls through to the second, which shows that the
    // removal took only the component it was given.
    EXPECT_EQ(object.GetComponent<Stepper>().Raw(), &second);

    g_steps.clear();
    second.RemoveSelfInFrame = true;
    runtime.Step(0.02f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"second.frame", "second.disable", "second.destroy",
                                                 "second.after-remove"}));
    // Another frame after the self-removal shows that the loop carries on without the component
    // and the object is still there.
    runtime.Step(0.02f);
    EXPECT_FALSE(object.GetComponent<Stepper>());
    EXPECT_TRUE(object.IsAlive()) << "the object stays";
}

// A reference remembers that it once had a target, so the two absent states get different messages
// and a reader of the error can tell a forgotten assignment from a use after destruction.
TEST(ObjectModelTest, AnAbsentReferenceSaysWhetherItWasNeverAssignedOrItsObjectDestroyed) {
    Runtime runtime;
    SceneObject& object = CreateObject("object");
    // The reference must be made before the removal, so that it has seen a live component.
    const Ref<Stepper> destroyed(object.AddComponent<Stepper>());
    RemoveComponentNow(*destroyed.Raw());
    struct Case {
        const char* Name;
        Ref<Stepper> Reference;
        std::string Message;
    };
    const std::string type(TypeName<Stepper>());
    const Case cases[] = {
        {"never assigned", Ref<Stepper>(), "The " + type + " reference is not assigned"},
        {"destroyed", destroyed, "The " + type + " has been destroyed but is still being accessed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Caught by hand because the text is compared as well as the type. The failure line is
        // reached only if the access does not throw.
        try {
            (void)c.Reference->Label;
            ADD_FAILURE() << "no MissingReferenceError";
        } catch (const MissingReferenceError& error) {
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
    }
}

}  // namespace
}  // namespace engine
