/*
 * Checks how long a signal's listeners live and what may happen while it is emitting. Connect
 * returns a Connection that owns the listener's registration, so dropping, moving or keeping that
 * object decides when calls end. The harder cases change the list, destroy the signal or throw
 * from inside a listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Signal.h"

namespace {

// Has no behaviour; only its lifetime matters, as the owner of a kept connection.
class Listener : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Listener)
};

using engine::Connection;
using engine::Signal;

TEST(SignalTest, DroppingTheConnectionDisconnects) {
    Signal<int> signal;
    std::vector<int> seen;
    {
        Connection connection = signal.Connect([&](int v) { seen.push_back(v); });
        signal.Emit(1);
        EXPECT_TRUE(connection.Connected());
    }
    signal.Emit(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_FALSE(signal.HasListeners());
}

TEST(SignalTest, ForeverKeepsTheListenerForTheSignalsLifetime) {
    Signal<> signal;
    int calls = 0;
    // Without Forever the returned connection would be destroyed at the end of this statement and
    // take the listener with it.
    signal.Connect([&] { ++calls; }).Forever();
    signal.Emit();
    signal.Emit();
    EXPECT_EQ(calls, 2);
}

TEST(SignalTest, MovedConnectionKeepsTheListenerAndAssignmentDropsTheOldOne) {
    Signal<> signal;
    std::string order;
    Connection a = signal.Connect([&] { order += 'a'; });
    Connection b = signal.Connect([&] { order += 'b'; });
    Connection moved = std::move(a);
    // Assigning over a connection releases what it held first, so its old listener is gone before
    // the emit.
    moved = std::move(b);  // drops 'a'
    signal.Emit();
    EXPECT_EQ(order, "b");
}

// A listener removed before its turn is skipped in the same emit, and one added during an emit
// waits for the next. The second emit therefore adds "1" and one "n"; the "n" connected during
// that emit is not called yet.
TEST(SignalTest, ChangesDuringAnEmitFollowTheRule) {
    Signal<> signal;
    std::string order;
    std::optional<Connection> second;
    std::vector<Connection> added;
    Connection first = signal.Connect([&] {
        order += '1';
        second.reset();  // not run yet: skipped
        added.push_back(signal.Connect([&] { order += 'n'; }));
    });
    second = signal.Connect([&] { order += '2'; });
    signal.Emit();
    EXPECT_EQ(order, "1");
    signal.Emit();
    EXPECT_EQ(order, "11n");
}

TEST(SignalTest, AListenerMayDestroyItsSignal) {
    auto signal = std::make_unique<Signal<>>();
    int later = 0;
    // The signal goes away while Emit is still running on it, so Emit has to end there without
    // calling the second listener.
    signal->Connect([&] { signal.reset(); }).Forever();
    signal->Connect([&] { ++later; }).Forever();
    signal->Emit();
    EXPECT_EQ(later, 0);
}

TEST(SignalTest, AThrowingListenerStopsTheEmitAndLeavesTheSignalUsable) {
    Signal<> signal;
    int after = 0;
    std::optional<Connection> thrower = signal.Connect([&] {
        // The listener disconnects itself before throwing, so the second emit gets past it and one
        // listener is left. The variable may be used in its own initializer because the lambda
        // runs only later.
        thrower.reset();
        throw std::runtime_error("listener");
    });
    Connection counter = signal.Connect([&] { ++after; });
    EXPECT_THROW(signal.Emit(), std::runtime_error);
    EXPECT_EQ(after, 0);
    signal.Emit();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(signal.ListenerCount(), 1U);
}

TEST(SignalTest, ConnectionOutlivingItsSignalIsHarmless) {
    // Declared outside the block so that the signal is destroyed first. Disconnecting afterwards
    // has nothing left to do.
    Connection connection;
    {
        Signal<> signal;
        connection = signal.Connect([] {});
    }
    EXPECT_FALSE(connection.Connected());
    connection.Disconnect();
}

TEST(SignalTest, KeptConnectionEndsWithItsComponent) {
    engine::Runtime runtime;
    Signal<> signal;
    int calls = 0;
    auto& object = engine::CreateObject("listener");
    auto& component = object.AddComponent<Listener>();
    component.KeepUntilDestroyed(signal.Connect([&] { ++calls; }));
    signal.Emit();
    engine::Destroy(object);
    // Destruction is completed at the end of a frame, so a frame of zero length is enough to
    // release the component and its connection.
    runtime.Step(0.0F);
    signal.Emit();
    EXPECT_EQ(calls, 1);
}

}  // namespace
