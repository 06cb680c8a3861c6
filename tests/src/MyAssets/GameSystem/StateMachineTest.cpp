/*
 * Checks an enum-driven state machine by subscribing to its states' streams and comparing what
 * they push with expected lines. Trace turns each push into text that also names the machine's
 * current state at that moment, so one list shows both the order of pushes and the point where the
 * state switches. The first test runs a table of cases, each on a new machine; the later ones
 * cover the identity of records, a change made inside a handler, unnamed values and the initial
 * state. Handlers point back to their Trace and machine, so neither may move or die while pushes
 * can still arrive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MyAssets/GameSystem/GenericGameState.h"
#include "MyAssets/GameSystem/StateMachine.h"
#include "engine/core/Enum.h"

namespace {

using Machine = GameSystem::StateMachine<GenericGameState>;

/// Subscribes to every stream of every state and records "<state>.<stream>@<current state>".
struct Trace {
    explicit Trace(Machine& machine) {
        for (const auto& [value, name] : engine::EnumEntries<GenericGameState>()) {
            GameSystem::State& state = machine.GetState(value);
            const std::string prefix(name);
            // Binds the state's name and returns one handler per stream. The prefix is copied into
            // the handler because the loop's string dies with each pass, while the stream name can
            // stay a pointer to a literal.
            auto record = [&machine, this, prefix](const char* stream) {
                return [&machine, this, prefix, stream](engine::rx::Unit) {
                    // The current state is read when the push arrives, not when the subscription
                    // is made.
                    Events.push_back(prefix + "." + stream + "@" +
                                     std::string(engine::EnumName(machine.GetCurrentState())));
                };
            };
            state.OnEnter.Subscribe(record("Enter"));
            state.OnFixedUpdate.Subscribe(record("Fixed"));
            state.OnUpdate.Subscribe(record("Update"));
            state.OnLateUpdate.Subscribe(record("Late"));
            state.OnExit.Subscribe(record("Exit"));
        }
    }
    std::vector<std::string> Events;
};

struct Case {
    const char* Name;
    std::function<void(Machine&)> Run;
    std::vector<std::string> Expected;
    GenericGameState Current;
};

TEST(StateMachineTest, ChangesPushExitThenEnterAndPumpsOnlyTheCurrentState) {
    using S = GenericGameState;
    const Case cases[] = {
        {"pumping a new machine",
         [](Machine& m) {
             // The expected lines follow the order of these calls; the machine imposes no frame
             // order of its own.
             m.Update();
             m.FixedUpdate();
             m.LateUpdate();
         },
         {"Start.Update@Start", "Start.Fixed@Start", "Start.Late@Start"},
         S::Start},
        {"changing to the current state", [](Machine& m) { m.ChangeState(S::Start); }, {}, S::Start},
        {"exit is seen in the old state, enter in the new",
         [](Machine& m) { m.ChangeState(S::Playing); },
         {"Start.Exit@Start", "Playing.Enter@Playing"},
         S::Playing},
        {"after a change only the new state is pumped",
         [](Machine& m) {
             m.ChangeState(S::Playing);
             m.Update();
             m.FixedUpdate();
             m.LateUpdate();
         },
         {"Start.Exit@Start", "Playing.Enter@Playing", "Playing.Update@Playing", "Playing.Fixed@Playing",
          "Playing.Late@Playing"},
         S::Playing},
        {"a repeated change is pushed once",
         [](Machine& m) {
             m.ChangeState(S::Pause);
             m.ChangeState(S::Pause);
         },
         {"Start.Exit@Start", "Pause.Enter@Pause"},
         S::Pause},
        {"returning to the starting state enters it",
         [](Machine& m) {
             // Start has to be left first, since a change to the current state pushes nothing.
             m.ChangeState(S::End);
             m.ChangeState(S::Start);
         },
         {"Start.Exit@Start", "End.Enter@End", "End.Exit@End", "Start.Enter@Start"},
         S::Start},
    };
    for (const Case& c : cases) {
        Machine machine;
        EXPECT_EQ(machine.GetCurrentState(), S::Start) << c.Name;
        // Subscribed only after the machine is built, so the list holds just what Run causes.
        Trace trace(machine);
        c.Run(machine);
        EXPECT_EQ(trace.Events, c.Expected) << c.Name;
        EXPECT_EQ(machine.GetCurrentState(), c.Current) << c.Name;
    }
}

TEST(StateMachineTest, RecordsAreFixedSoEarlySubscriptionsKeepWorking) {
    Machine machine;
    GameSystem::State& pause = machine.GetState(GenericGameState::Pause);
    int updates = 0;
    pause.OnUpdate.Subscribe([&](engine::rx::Unit) { ++updates; });
    machine.ChangeState(GenericGameState::Playing);
    machine.ChangeState(GenericGameState::Pause);
    // The only pump made while Pause is current, so the count is 1 although the subscription dates
    // from the time in Start.
    machine.Update();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(&machine.GetState(GenericGameState::Pause), &pause);
    // Four distinct records, one per named value.
    std::vector<const GameSystem::State*> records;
    for (GenericGameState value : engine::EnumValues<GenericGameState>())
        records.push_back(&machine.GetState(value));
    ASSERT_EQ(records.size(), 4u);
    // Each pair is compared once, as k starts past i: six comparisons for four records.
    for (size_t i = 0; i < records.size(); ++i)
        for (size_t k = i + 1; k < records.size(); ++k)
            EXPECT_NE(records[i], records[k]);
}

TEST(StateMachineTest, AChangeMadeInsideAnEnterRunsNested) {
    Machine machine;
    Trace trace(machine);
    // Trace subscribed before this handler and so records Playing.Enter first. The nested change
    // then pushes Playing.Exit and End.Enter before the outer ChangeState returns.
    machine.GetState(GenericGameState::Playing).OnEnter.Subscribe([&](engine::rx::Unit) {
        machine.ChangeState(GenericGameState::End);
    });
    machine.ChangeState(GenericGameState::Playing);
    EXPECT_EQ(trace.Events, (std::vector<std::string>{"Start.Exit@Start", "Playing.Enter@Playing",
                                                      "Playing.Exit@Playing", "End.Enter@End"}));
    // The outer change does not put Playing back when it resumes.
    EXPECT_EQ(machine.GetCurrentState(), GenericGameState::End);
}

TEST(StateMachineTest, AValueWithoutARecordIsRefusedBeforeAnythingIsPushed) {
    Machine machine;
    // Made before Trace subscribes, so a line in the list could only come from the refused calls.
    machine.ChangeState(GenericGameState::Playing);
    Trace trace(machine);
    const auto unnamed = static_cast<GenericGameState>(9);
    EXPECT_THROW(machine.ChangeState(unnamed), engine::KeyNotFoundError);
    EXPECT_THROW(machine.GetState(unnamed), engine::KeyNotFoundError);
    EXPECT_TRUE(trace.Events.empty());
    EXPECT_EQ(machine.GetCurrentState(), GenericGameState::Playing);
    // Shows that the failed change left Playing both current and still pumped.
    machine.Update();
    EXPECT_EQ(trace.Events, std::vector<std::string>{"Playing.Update@Playing"});
}

// Declaration order and numeric order differ: Ground comes first, but Mine at -40 is the smallest.
// The sign matters too, as the same byte read unsigned would be 216 and Ground would win.
enum class Altitude : int8_t { Ground = 0, Cellar = -2, Roof = 7, Mine = -40, Attic = 5 };
// There is no name for 0 here, so a machine that simply began at 0 would hold an unnamed state.
enum class Single : uint8_t { Only = 200 };

TEST(StateMachineTest, StartsAtTheSmallestNamedValueWhereverItIsDeclared) {
    EXPECT_EQ(GameSystem::StateMachine<Altitude>().GetCurrentState(), Altitude::Mine);
    EXPECT_EQ(GameSystem::StateMachine<Single>().GetCurrentState(), Single::Only);
}

}  // namespace
