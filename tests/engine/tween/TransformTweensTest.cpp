/*
 * Runs the tweens on real transforms inside a Runtime, from a tap's long sequences to single
 * moves, kills, rewinds and scene changes. The fixture creates scene objects, steps the current
 * TweenEngine by exact amounts and collects callback names in a list, so a test can check
 * positions and the order of events at chosen times. The last group steps the whole runtime
 * instead, because time scale, destruction and scene loading take effect through the frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"
#include "support/MathExpect.h"

namespace {

using engine::Ease;
using engine::Quaternion;
using engine::RotateMode;
using engine::Sequence;
using engine::ShakeRandomness;
using engine::Transform;
using engine::Tween;
using engine::Vector3;
namespace tween = engine::tween;

using tests::ExpectNear;
using tests::SameRotation;

class TransformTweensTest : public ::testing::Test {
protected:
    // A fixed seed makes the shakes repeat from run to run.
    void SetUp() override { engine::Random::Seed(7); }

    Transform& Make(const std::string& name, Vector3 localPosition, Transform* parent = nullptr) {
        Transform& t = engine::CreateObject(name).GetTransform();
        if (parent != nullptr) {
            t.SetParent(parent, false);
        }
        // Set after parenting, so the position is relative to the parent when there is one.
        t.SetLocalPosition(localPosition);
        return t;
    }
    std::function<void()> Mark(std::string name) {
        // Captures the fixture, so the callback must not run after the test has ended.
        return [this, name] { events.push_back(name); };
    }
    // Advances the tweens alone, by exact deltas (a frame step caps its delta at 1/3 s).
    void Advance(float dt) { tweens.Update(dt); }

    // Declared before the engine reference, which is fetched once the runtime exists.
    engine::Runtime runtime;
    engine::TweenEngine& tweens = engine::TweenEngine::Current();
    // Names in the order the callbacks ran; tests compare the whole list, so an early or repeated
    // callback shows up.
    std::vector<std::string> events;
};

// --- The tap time lines --------------------------------------------------------------------

struct Screw {
    Transform* self;   // the object that carries the screw (its local position shakes)
    Transform* model;  // its first child
};

class TapTimeLineTest : public TransformTweensTest {
protected:
    Screw MakeScrew(const std::string& name, Vector3 position) {
        Transform& self = Make(name, position);
        return {&self, &Make(name + " model", {0, 0.5f, 0}, &self)};
    }

    // The landing: pick-out, flight into the slot, landing punch.
    void PlaceLanding(Sequence& s, Screw screw, Transform& slot, Transform& flash) {
        // Append starts a step where the sequence ends so far, and Join starts one together with
        // the last step appended. That puts the pick-out at 0 to 0.1 s, the flight at 0.1 to 0.4 s
        // and the punches at 0.4 to 0.6 s, with the callbacks taking no time on the boundaries.
        constexpr float p = 0.1f;
        s.Append(tween::Rotate(*screw.model, {0, 0, 1080}, p).SetRelative().SetEase(Ease::Linear));
        s.Join(tween::MoveZ(*screw.model, -2, p).SetRelative().SetEase(Ease::Linear));
        // Shakes the parent while the turn and the move act on the model, so the shake and the
        // move do not write the same position. Its place after the move matters, as the checks at
        // 0.05 and 0.1 s depend on that order.
        s.Join(tween::ShakePosition(*screw.self, p, {0.025f, 10, 90, false, ShakeRandomness::Full})
                   .SetEase(Ease::Linear));
        s.AppendCallback(Mark("pop"));
        // The slot's position is read while the sequence is being built, so the slot must already
        // be in place.
        s.Append(tween::Jump(*screw.model, slot.Position(), 2, 1, 0.3f));
        s.Join(tween::Rotate(*screw.model, {-60, 50, -30}, 0.3f));
        s.Join(tween::Scale(*screw.model, 0.4f, 0.3f));
        s.AppendCallback(Mark("flash"));
        s.Append(tween::PunchPosition(*screw.model, {0, -0.25f, 0}, 0.2f, 10, 1));
        s.Join(tween::PunchPosition(flash, {0, -0.25f, 0}, 0.2f, 2, 1));
    }

    // The match: three screws fly off together, then shrink; the rest of the hand closes up.
    void PlaceMatch(Sequence& s, const std::vector<Screw>& matched, Screw rest, Transform& firstSlot) {
        // The steps joined below start together with this callback, at 0.6 s when the match
        // follows a landing.
        s.AppendCallback(Mark("match"));
        for (const Screw& m : matched) {
            s.Join(tween::Move(*m.model, {0, 2, -3}, 0.5f));
            s.Join(tween::Rotate(*m.model, {0, 1080, 0}, 0.5f).SetRelative().SetEase(Ease::InOutSine));
            // Relative, so 0.5 is added to the current scale; it is not a factor.
            s.Join(tween::Scale(*m.model, {0.5f, 0.5f, 0.5f}, 0.5f).SetRelative());
        }
        for (size_t i = 0; i < matched.size(); ++i) {
            const Screw m = matched[i];
            const std::string n = std::to_string(i);
            // The screw and its label are captured by value, since both are gone when the callback
            // runs.
            s.AppendCallback([this, m, n] {
                events.push_back("shrink " + n);
                // Created when the callback fires and not part of the sequence, so it adds nothing
                // to the sequence's duration and can outlast it.
                tween::Scale(*m.model, 0, 0.5f).OnComplete([this, m, n] {
                    events.push_back("deactivate " + n);
                    m.self->Owner().SetActive(false);
                });
            });
        }
        // The slot is captured by reference and has to live until the callback runs; its position
        // is read only then.
        s.AppendCallback([this, rest, &firstSlot] {
            events.push_back("compaction");
            tween::Move(*rest.model, firstSlot.Position(), 0.5f).SetEase(Ease::InOutSine);
        });
    }
};

TEST_F(TapTimeLineTest, LandingTimeLine) {
    Screw screw = MakeScrew("screw", {0, 0, 0});
    Transform& slot = Make("slot", {3, -1, 4});
    Transform& flash = Make("flash", {0, 0, 0}, &slot);
    Sequence s = tween::NewSequence();
    PlaceLanding(s, screw, slot, flash);
    s.AppendCallback(Mark("clear check"));

    // 0 s: built, nothing moved.
    ExpectNear(screw.model->Position(), {0, 0.5f, 0});
    EXPECT_TRUE(events.empty());

    // 0.05 s: half of the three turns; half of the pick-out, the shake at its drawn offset (it is
    // written after the move, so the model carries it along).
    Advance(0.05f);
    const Vector3 shake = screw.self->LocalPosition();
    // Two segments in 0.1 s, so at half time the shake stands at its one offset, with the full
    // strength as its length.
    EXPECT_NEAR(shake.Length(), 0.025f, 1e-6f);
    EXPECT_TRUE(SameRotation(screw.model->Rotation(), Quaternion::Euler({0, 0, 540}), 1e-4f));
    // The move wrote world z = -1, half of -2, and then the shake moved the parent and the model
    // with it.
    EXPECT_NEAR(screw.model->Position().z, -1 + shake.z, 1e-6f);

    // 0.1 s: pick-out done; the shake is back at its start exactly; the pop sound.
    Advance(0.05f);
    EXPECT_EQ(screw.self->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(SameRotation(screw.model->Rotation(), Quaternion::Identity(), 1e-4f));
    // In this step the move writes world z = -2 while the parent is still displaced. The shake
    // then brings the parent back to zero, which shifts the model by -shake.z.
    ExpectNear(screw.model->Position(), {0, 0.5f, -2 - shake.z}, 1e-6f);
    EXPECT_EQ(events, std::vector<std::string>{"pop"});

    // 0.4 s: in the slot, turned and scaled; the flash.
    Advance(0.3f);
    ExpectNear(screw.model->Position(), {3, -1, 4});
    EXPECT_TRUE(SameRotation(screw.model->Rotation(), Quaternion::Euler({-60, 50, -30}), 1e-5f));
    EXPECT_EQ(screw.model->LocalScale(), Vector3(0.4f, 0.4f, 0.4f));
    EXPECT_EQ(events, (std::vector<std::string>{"pop", "flash"}));
    // Kept because the punch has to end at the position the model holds when it begins, whatever
    // the rounding of the landing.
    const Vector3 landed = screw.model->LocalPosition();

    // 0.6 s: both punches ended where they began; the clear check ran and the sequence is gone.
    Advance(0.2f);
    EXPECT_EQ(screw.model->LocalPosition().y, landed.y);
    EXPECT_EQ(flash.LocalPosition().y, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"pop", "flash", "clear check"}));
    // A finished sequence is dropped, and the handle reports that instead of keeping it alive.
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TapTimeLineTest, MatchTimeLine) {
    // The hand: red A (slot 0), green D (slot 1), red B (slot 2); red C is tapped into slot 3.
    std::vector<Transform*> slots;
    slots.reserve(4);
    for (int i = 0; i < 4; ++i) {
        slots.push_back(&Make("slot " + std::to_string(i), {static_cast<float>(i), 4, 0}));
    }
    Transform& flash = Make("flash", {0, 0, 0}, slots[3]);
    Screw a = MakeScrew("A", {0, 0, 0}), d = MakeScrew("D", {1, 0, 0}), b = MakeScrew("B", {2, 0, 0});
    Screw c = MakeScrew("C", {3, 0, 0});
    // Puts the three screws into the state a landing leaves behind: at the slot, tilted and scaled
    // to 0.4.
    for (auto [screw, slot] : {std::pair{a, 0}, std::pair{d, 1}, std::pair{b, 2}}) {
        screw.model->SetPosition(slots[static_cast<size_t>(slot)]->Position());
        screw.model->SetRotation(Quaternion::Euler({-60, 50, -30}));
        screw.model->SetLocalScale({0.4f, 0.4f, 0.4f});
    }
    Sequence s = tween::NewSequence();
    PlaceLanding(s, c, *slots[3], flash);
    // D is the one left over; it has to move from slot 1 to slot 0 once the reds have gone.
    PlaceMatch(s, {a, b, c}, d, *slots[0]);
    s.AppendCallback(Mark("clear check"));
    // 0.1 + 0.3 + 0.2 for the landing and 0.5 for the joint flight. The shrinks and the compaction
    // are separate tweens and are not included.
    EXPECT_FLOAT_EQ(s.Duration(), 1.1f);

    Advance(0.1f);
    Advance(0.3f);
    Advance(0.2f);  // 0.6 s: the match sound; the three start to fly
    EXPECT_EQ(events, (std::vector<std::string>{"pop", "flash", "match"}));
    // The turn has only just begun here, so this is the orientation to compare with after the
    // flight.
    const Quaternion turnedA = a.model->Rotation();

    Advance(0.5f);  // 1.1 s
    for (const Screw& m : {a, b, c}) {
        // All three fly to the same point, whichever slot they left.
        ExpectNear(m.model->Position(), {0, 2, -3});
        EXPECT_FLOAT_EQ(m.model->LocalScale().x, 0.9f);  // 0.4 by 0.5: additive
    }
    EXPECT_TRUE(SameRotation(a.model->Rotation(), turnedA, 1e-4f));  // three full turns
    // The callbacks at 1.1 s share one moment and must run in the order they were appended.
    EXPECT_EQ(events, (std::vector<std::string>{"pop", "flash", "match", "shrink 0", "shrink 1", "shrink 2",
                                                "compaction", "clear check"}));
    // The shrinks and the compaction were created during the update: they start with the next one.
    EXPECT_FLOAT_EQ(a.model->LocalScale().x, 0.9f);
    ExpectNear(d.model->Position(), slots[1]->Position());

    Advance(0.5f);
    for (const Screw& m : {a, b, c}) {
        EXPECT_EQ(m.model->LocalScale(), Vector3(0, 0, 0));
        // The shrink acts on the model, while its completion switches off the object that carries
        // it.
        EXPECT_FALSE(m.self->Owner().ActiveSelf());
    }
    ExpectNear(d.model->Position(), slots[0]->Position());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// --- The button's animations ---------------------------------------------------------------

TEST_F(TransformTweensTest, APopUpKilledMidwayNeverFinishesAndTheNewOneRunsFromTheStart) {
    Transform& button = Make("button", {0, 0, 0});
    button.SetLocalScale({2, 2, 2});
    Sequence popUp;
    // Replays the pop-up: hide the button, kill the previous sequence, build a new one. On the
    // first call the handle is still a default one, and Kill must accept that.
    auto playPopUp = [&](float delay) {
        button.SetLocalScale({0, 0, 0});
        popUp.Kill();
        popUp = tween::NewSequence();
        popUp.Append(tween::Scale(button, 1, 0.2f).SetEase(Ease::OutBack).SetDelay(delay));
    };
    playPopUp(0.5f);
    // A copy of the handle, so the first sequence can still be asked about after popUp is
    // replaced.
    Sequence first = popUp;
    Advance(0.25f);
    playPopUp(0.5f);
    EXPECT_FALSE(first.IsActive());
    // The second pop-up began at 0.25 s, so its 0.5 s delay lasts until 0.75 s and its growth
    // until 0.95 s. The first would have started growing at 0.5 s.
    Advance(0.25f);
    Advance(0.25f);  // the first would be growing by now; the second's delay has just ended
    EXPECT_EQ(button.LocalScale().x, 0.0f);
    Advance(0.1f);
    // Halfway through the growth out-back stands at about 1.088, following the formula 1 +
    // (s+1)(t-1)^3 + s(t-1)^2 with s = 1.70158.
    EXPECT_GT(button.LocalScale().x, 1.0f);  // the out-back overshoot
    Advance(0.1f);
    EXPECT_EQ(button.LocalScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(popUp.IsActive());
}

TEST_F(TransformTweensTest, APulseRewoundReturnsToItsStartWithItsDelayAndAPressDoesNotKillIt) {
    Transform& button = Make("button", {0, 0, 0});
    // After the 0.2 s delay one loop lasts 0.7 s: a jump to 0.9, 0.3 s up to 1.05 and 0.4 s back
    // down.
    Sequence pulse = tween::NewSequence();
    pulse.Append(tween::Scale(button, 0.9f, 0))
        .Append(tween::Scale(button, 1.05f, 0.3f).SetEase(Ease::InOutQuad))
        .Append(tween::Scale(button, 0.9f, 0.4f).SetEase(Ease::InOutQuad))
        .AppendInterval(0)
        .SetLoops(-1)
        .SetDelay(0.2f);
    Advance(0.1f);
    EXPECT_EQ(button.LocalScale().x, 1.0f);  // in its delay
    Advance(0.1f);
    EXPECT_EQ(button.LocalScale().x, 0.9f);  // the zero-length first step
    Advance(0.3f);
    EXPECT_EQ(button.LocalScale().x, 1.05f);
    Advance(0.4f);
    EXPECT_EQ(button.LocalScale().x, 0.9f);  // a loop restarts at the first step

    // A press kills the tweens targeting the button: not the pulse's nested ones. Both run, the
    // press (created later) writes last.
    EXPECT_EQ(tween::KillTweensOf(button), 0);
    tween::Scale(button, 0.88f, 0.2f);
    Advance(0.2f);
    EXPECT_EQ(button.LocalScale().x, 0.88f);
    Advance(0.1f);
    // The press has ended, and the pulse, which never stopped, is the only writer again: at 1.2 s
    // it is near the top of its second loop.
    EXPECT_NE(button.LocalScale().x, 0.88f);

    // Puts back the scale from before the pulse and leaves it paused but alive, so the full second
    // below changes nothing until Play.
    pulse.Rewind();
    EXPECT_EQ(button.LocalScale().x, 1.0f);
    Advance(1.0f);
    EXPECT_EQ(button.LocalScale().x, 1.0f);
    EXPECT_TRUE(pulse.IsActive());
    pulse.Play();
    Advance(0.1f);
    EXPECT_EQ(button.LocalScale().x, 1.0f);  // the delay again
    Advance(0.1f);
    EXPECT_EQ(button.LocalScale().x, 0.9f);
}

TEST_F(TransformTweensTest, TheSpinnerTurnsTheFullNegativeTurnEveryLoopAndRewindsToItsStart) {
    Transform& image = Make("spinner", {0, 0, 0});
    image.SetLocalEulerAngles({0, 0, 30});
    const float z = image.LocalEulerAngles().z;
    // The target is the present angle less a full turn. FastBeyond360 is needed because a
    // shortest-way turn between equivalent angles would be no turn at all.
    Tween spinner = tween::RotateLocal(image, {0, 0, z - 360}, 1.0f, RotateMode::FastBeyond360)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1);
    struct Sample {
        float dt;
        float expectedZ;
    };
    // From 30 the angle falls by 360 each second and is read within 0 to 360. After 0.25 s it is
    // 30 - 90 = -60, read as 300; at 1.25 s the second loop gives 300 again; at 4.75 s it is 30 -
    // 270 = -240, read as 120.
    for (Sample sample : {Sample{0.25f, 300}, Sample{0.25f, 210}, Sample{0.75f, 300}, Sample{3.5f, 120}}) {
        Advance(sample.dt);
        EXPECT_NEAR(image.LocalEulerAngles().z, sample.expectedZ, 1e-3f);
    }
    spinner.Rewind();
    EXPECT_NEAR(image.LocalEulerAngles().z, 30, 1e-3f);
    // Rewinding also pauses, so time passes without effect.
    Advance(0.5f);
    EXPECT_NEAR(image.LocalEulerAngles().z, 30, 1e-3f);
    EXPECT_FALSE(spinner.IsPlaying());
}

// --- Kinds and options on transforms --------------------------------------------------------

TEST_F(TransformTweensTest, AnAxisMoveWritesOnlyItsAxis) {
    Transform& t = Make("t", {1, 2, 3});
    tween::MoveX(t, 5, 1.0f).SetEase(Ease::Linear);
    tween::MoveZ(t, -5, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    // Halfway, x has gone from 1 to 3 and z from 3 to -1. If either move wrote the whole position,
    // it could undo the other's axis or disturb y.
    ExpectNear(t.Position(), {3, 2, -1});
}

TEST_F(TransformTweensTest, KillingTheTweensOfATransformWithOrWithoutCompleting) {
    struct Case {
        bool complete;
        Vector3 expected;
        bool completed;
    };
    // Completing moves the jump to its end and runs OnComplete; a plain kill writes nothing and
    // runs nothing.
    for (Case c : {Case{true, {0, 0, 0}, true}, Case{false, {1, 1, 1}, false}}) {
        Transform& item = Make("item", {2, 2, 2});
        bool completed = false;
        tween::JumpLocal(item, {0, 0, 0}, 2, 1, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
            completed = true;
        });
        tween::RotateLocal(item, {0, 0, 90}, 1.0f);
        Advance(0.1f);
        // Written by hand after the update, to show whether the kill itself writes a position.
        item.SetLocalPosition({1, 1, 1});
        // Counts both tweens of the transform, the jump and the rotation.
        EXPECT_EQ(tween::KillTweensOf(item, c.complete), 2);
        EXPECT_EQ(item.LocalPosition(), c.expected);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST_F(TransformTweensTest, PunchScaleEndsAtItsStartAndShakeRepeatsWithTheSeed) {
    Transform& key = Make("key", {0, 0, 0});
    tween::PunchScale(key, {0.25f, 0.25f, 0.25f}, 0.2f, 1, 1);
    Advance(0.2f / 3);
    EXPECT_GT(key.LocalScale().x, 1.1f);
    Advance(0.2f);
    // More than 0.2 s has passed in all, so the punch is over and must have restored the scale
    // exactly.
    EXPECT_EQ(key.LocalScale(), Vector3(1, 1, 1));

    std::vector<Vector3> runs;
    for (int run = 0; run < 2; ++run) {
        // Seeded anew for each run, as the offsets are drawn when a tween starts. The first run's
        // shake is still alive during the second, but it has already drawn its own and takes none
        // of the new draws.
        engine::Random::Seed(42);
        Transform& shaken = Make("shaken", {0, 0, 0});
        tween::ShakePosition(shaken, 1.0f, {1, 3, 90, true, ShakeRandomness::Full});
        Advance(0.3f);
        runs.push_back(shaken.LocalPosition());
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Rules out two runs that agree only because nothing moved.
    EXPECT_GT(runs[0].Length(), 0.1f);
}

// --- The frame loop and dead targets --------------------------------------------------------

TEST_F(TransformTweensTest, TweensRunInTheFrameLoopOnScaledTime) {
    Transform& t = Make("t", {0, 0, 0});
    tween::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    runtime.Step(0.25f);  // created before the frame: it advances in this frame's tween phase
    EXPECT_FLOAT_EQ(t.Position().x, 1);
    // At scale 0 the frame still runs, but the tween gets no time.
    runtime.SetTimeScale(0);
    runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(t.Position().x, 1);
    runtime.SetTimeScale(2);
    runtime.Step(0.25f);
    // 0.25 s at scale 2 counts as 0.5 s, half of the move: 1 + 2 = 3.
    EXPECT_FLOAT_EQ(t.Position().x, 3);
}

TEST_F(TransformTweensTest, TweensOfADestroyedObjectEndSilently) {
    Transform& t = Make("t", {0, 0, 0});
    bool completed = false;
    Sequence s = tween::NewSequence();
    // The callback after the move must not run either, even though the sequence itself has no
    // target that could die.
    s.Append(tween::Move(t, {1, 0, 0}, 1.0f)).AppendCallback(Mark("after move"));
    tween::Scale(t, 0, 1.0f).OnComplete([&] { completed = true; });
    runtime.Step(0.1f);
    engine::Destroy(t.Owner());
    runtime.Step(0.1f);
    runtime.Step(0.3f);
    // Another 1.5 s, longer than either tween, so one that had survived would have completed by
    // now.
    runtime.StepFrames(5, 0.3f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TransformTweensTest, ASceneLoadEndsTheTweensOfItsObjectsPausedOnesIncluded) {
    Transform& moving = Make("moving", {0, 0, 0});
    Transform& paused = Make("paused", {0, 0, 0});
    Transform& kept = Make("kept", {0, 0, 0});
    // Exempts this object from the load, so its tween must carry on.
    engine::KeepAcrossLoads(kept.Owner());
    tween::Move(moving, {1, 0, 0}, 1.0f);
    Tween rewound = tween::Scale(paused, 2, 1.0f);
    tween::Move(kept, {1, 0, 0}, 1.0f);
    Sequence timer = tween::NewSequence();
    timer.AppendInterval(1.0f).AppendCallback(Mark("timer"));
    runtime.Step(0.1f);
    // Paused by the rewind, so it is not being advanced when its target goes; it still has to be
    // ended.
    rewound.Rewind();

    runtime.LoadScene(engine::SceneSource{"next", nullptr});
    runtime.Step(0.1f);
    EXPECT_FALSE(rewound.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 2);  // the kept object's move and the target-less sequence
    // With the 0.2 s already stepped this passes the 1 s length of the move and of the timer.
    runtime.StepFrames(10, 0.1f);
    EXPECT_EQ(events, std::vector<std::string>{"timer"});
    EXPECT_FLOAT_EQ(kept.Position().x, 1);
}

}  // namespace
