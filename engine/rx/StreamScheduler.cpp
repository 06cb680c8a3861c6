#include "engine/rx/StreamScheduler.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"

namespace engine::rx {

namespace {

// The last scheduler looked up, with its runtime: delay stages ask for the scheduler at every
// element. A scheduler clears it when it goes, so a later runtime at the same address looks again.
Runtime* g_lookedUpRuntime = nullptr;
StreamScheduler* g_lookedUp = nullptr;

}  // namespace

StreamScheduler::~StreamScheduler() {
    if (g_lookedUp == this) {
        g_lookedUp = nullptr;
        g_lookedUpRuntime = nullptr;
    }
    // The receivers own the values: give them back, so that a receiver outliving its runtime
    // does not keep them.
    for (std::vector<Pending>* queue : {&_byTime, &_byFrame}) {
        for (const Pending& pending : *queue) {
            if (auto receiver = pending.Target.lock())
                receiver->Drop(pending.Slot);
        }
    }
}

StreamScheduler& StreamScheduler::Current() {
    Runtime& runtime = Runtime::Current();
    if (&runtime != g_lookedUpRuntime) {
        g_lookedUp = &runtime.Service<StreamScheduler>();
        g_lookedUpRuntime = &runtime;
    }
    return *g_lookedUp;
}

void StreamScheduler::ScheduleAfterSeconds(double seconds, std::weak_ptr<Receiver> receiver, uint32_t slot) {
    const double due = Runtime::Current().GameTime() + std::max(seconds, 0.0);
    Insert(_byTime, Pending{due, std::move(receiver), slot});
}

void StreamScheduler::ScheduleAfterFrames(int64_t frames, std::weak_ptr<Receiver> receiver, uint32_t slot) {
    const int64_t due = Runtime::Current().FrameCount() + std::max<int64_t>(frames, 0);
    Insert(_byFrame, Pending{static_cast<double>(due), std::move(receiver), slot});
}

void StreamScheduler::Insert(std::vector<Pending>& queue, Pending pending) {
    // Equal due times keep scheduling order: insert after every element due no later. Elements
    // mostly come in due order, so the end is tried first.
    if (queue.empty() || queue.back().DueTime <= pending.DueTime) {
        queue.push_back(std::move(pending));
        return;
    }
    auto at = std::upper_bound(queue.begin(), queue.end(), pending.DueTime,
                               [](double value, const Pending& other) { return value < other.DueTime; });
    queue.insert(at, std::move(pending));
}

size_t StreamScheduler::PendingCount() const {
    auto live = [](const Pending& pending) { return !pending.Target.expired(); };
    return static_cast<size_t>(std::count_if(_byTime.begin(), _byTime.end(), live) +
                               std::count_if(_byFrame.begin(), _byFrame.end(), live));
}

void StreamScheduler::Tick(FramePhase phase, float deltaTime) {
    (void)deltaTime;  // due times are absolute; the runtime's clock is read instead
    if (phase != FramePhase::StreamDelays)
        return;
    const Runtime& runtime = Runtime::Current();
    DeliverDue(runtime.GameTime(), runtime.FrameCount());
}

void StreamScheduler::DeliverDue(double gameTime, int64_t frame) {
    // Take every due element out before delivering any, so that elements scheduled by a delivery
    // wait for a later phase.
    auto takeDue = [this](std::vector<Pending>& queue, double now) {
        auto end =
            std::upper_bound(queue.begin(), queue.end(), now,
                             [](double value, const Pending& pending) { return value < pending.DueTime; });
        std::move(queue.begin(), end, std::back_inserter(_batch));
        queue.erase(queue.begin(), end);
    };
    takeDue(_byTime, gameTime);
    takeDue(_byFrame, static_cast<double>(frame));

    for (Pending& pending : _batch) {
        // Held for the delivery, so that a subscriber may end its own subscription meanwhile.
        auto receiver = pending.Target.lock();
        if (!receiver)
            continue;
        Guarded("delayed stream element", [&] { receiver->Deliver(pending.Slot); });
    }
    _batch.clear();
}

void StreamScheduler::OnSceneUnloaded(Scene& scene) {
    (void)scene;
    auto expired = [](const Pending& pending) { return pending.Target.expired(); };
    std::erase_if(_byTime, expired);
    std::erase_if(_byFrame, expired);
}

}  // namespace engine::rx
