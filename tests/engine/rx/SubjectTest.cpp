/*
 * Exercises `Subject<T>`: the order in which a push reaches its subscribers, and what holds when a
 * subscriber subscribes, disposes, throws or destroys the subject in the middle of that push. Most
 * tests append name-and-value tags such as "A1" to a log and compare the whole log, so a missing,
 * extra or misplaced call fails alike. The global allocation functions are replaced for the whole
 * program, but they count only while a thread-local flag is set, which the last test does around
 * its pushes.
 */
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/Unit.h"

#include "engine/rx/RxTestSupport.h"

// Counts heap allocations made on this thread while a counter is armed.
namespace {
thread_local bool countAllocations = false;
thread_local int allocations = 0;
}  // namespace

// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Counting is a plain increment because anything that allocated here would enter operator new
    // again.
    if (countAllocations)
        ++allocations;
    // malloc(0) may return null, which would be taken for exhausted memory, so an empty request
    // asks for one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
// Reports failure by returning null, as callers of the nothrow form expect, so the result of
// malloc is passed on unchecked.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countAllocations)
        ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace engine::rx {
namespace {

using tests::Tag;

using Log = std::vector<std::string>;

// The log is held by reference and must outlive the pushes; the name is copied, so a temporary
// will do.
std::function<void(const int&)> Record(Log& log, std::string name) {
    return [&log, name](int value) { log.push_back(Tag(name, value)); };
}

TEST(SubjectTest, PushReachesSubscribersInOrderAndNestedPushesRunInside) {
    Subject<int> subject;
    Log log;
    subject.Subscribe([&](int value) {
        log.push_back(Tag("A", value));
        // Without this test the nested push would trigger another one, without end.
        if (value == 1)
            subject.OnNext(2);
    });
    subject.Subscribe(Record(log, "B"));
    // A subscriber added during a push waits for the next one.
    subject.Subscribe([&](int value) {
        log.push_back(Tag("C", value));
        if (value == 1)
            subject.Subscribe(Record(log, "D"));
    });

    subject.OnNext(1);
    // A's nested push of 2 runs through A, B and C before the outer push goes on to B with 1. D is
    // added only when C sees 1, at the very end, so it has logged nothing yet.
    EXPECT_EQ(log, (Log{"A1", "A2", "B2", "C2", "B1", "C1"}));

    log.clear();
    subject.OnNext(3);
    EXPECT_EQ(log, (Log{"A3", "B3", "C3", "D3"}));
}

TEST(SubjectTest, DisposeTakesEffectAtOnceEvenDuringAPush) {
    struct Case {
        const char* name;
        int disposer;  // which subscriber disposes during the first push (-1: dispose before it)
        int disposed;
        // A subscriber disposed before its turn is missing here; one disposed during or after its
        // own call has already logged.
        Log firstPush;
    };
    const Case cases[] = {
        {"before any push", -1, 1, {"A1", "C1"}},
        {"itself while running", 1, 1, {"A1", "B1", "C1"}},
        {"a later one", 0, 2, {"A1", "B1"}},
        {"an earlier one", 2, 0, {"A1", "B1", "C1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Subject<int> subject;
        Log log;
        // Sized before subscribing, since the callbacks index into it by reference and see the
        // handles assigned later.
        std::vector<Subscription> handles(3);
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the loop variable changes and is gone by the
            // time of the push.
            handles[i] = subject.Subscribe([&, i](int value) {
                log.push_back(Tag(names[i], value));
                if (i == c.disposer)
                    handles[c.disposed].Dispose();
            });
        }
        if (c.disposer < 0)
            handles[c.disposed].Dispose();

        subject.OnNext(1);
        EXPECT_EQ(log, c.firstPush);
        // The count drops at once, even when the disposal happened inside the push.
        EXPECT_EQ(subject.SubscriberCount(), 2u);

        log.clear();
        subject.OnNext(2);
        // In the last two cases the disposer is still subscribed and disposes the same handle
        // again during this push, which must change nothing.
        Log second;
        for (int i = 0; i < 3; ++i) {
            if (i != c.disposed)
                second.push_back(names[i] + std::string("2"));
        }
        EXPECT_EQ(log, second);
        handles[c.disposed].Dispose();  // again: no effect
        EXPECT_EQ(subject.SubscriberCount(), 2u);
    }
}

TEST(SubjectTest, AThrowingSubscriberFaultsThePushAndStaysSubscribed) {
    Subject<int> subject;
    Log log;
    subject.Subscribe([&](int value) {
        if (value == 1)
            throw std::runtime_error("boom");
        log.push_back(Tag("A", value));
    });
    auto later = subject.Subscribe(Record(log, "B"));

    EXPECT_THROW(subject.OnNext(1), std::runtime_error);
    // B comes after the throwing A, so the push never got to it.
    EXPECT_TRUE(log.empty());

    // The list is not left mid-push: a disposal now is carried out at once.
    later.Dispose();
    EXPECT_EQ(subject.SubscriberCount(), 1u);
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"A2"}));
}

TEST(SubjectTest, SubscriberMayDestroyTheSubjectDuringAPush) {
    auto subject = std::make_unique<Subject<int>>();
    Log log;
    subject->Subscribe([&](int value) {
        log.push_back(Tag("A", value));
        // The subject dies while its own OnNext is running, yet B must still receive the 1: the
        // push may not depend on the Subject object staying alive.
        subject.reset();
    });
    subject->Subscribe(Record(log, "B"));
    // Taken before the push, because the pointer is null afterwards.
    Observable<int> stream = *subject;

    subject->OnNext(1);
    EXPECT_EQ(log, (Log{"A1", "B1"}));
    // The stream outlived its source: subscribing is harmless and ends nothing.
    stream.Subscribe(Record(log, "C")).Dispose();
}

TEST(SubjectTest, UnitPushesAllocateNothing) {
    Subject<Unit> subject;
    int received = 0;
    bool gate = true;
    for (int i = 0; i < 4; ++i)
        subject.Subscribe([&](Unit) { ++received; });
    subject.Where([&](Unit) { return gate; }).Subscribe([&](Unit) { ++received; });

    // Armed only after the subscriptions are made, so that just the pushes are measured, including
    // the one through the Where filter.
    countAllocations = true;
    allocations = 0;
    for (int frame = 0; frame < 100; ++frame)
        subject.OnNext();
    // Disarmed before the checks, which may allocate themselves.
    countAllocations = false;

    EXPECT_EQ(allocations, 0);
    // 100 pushes to 4 direct subscribers and 1 filtered one: 100 x 5 = 500.
    EXPECT_EQ(received, 500);
}

}  // namespace
}  // namespace engine::rx
