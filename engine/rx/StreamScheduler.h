#pragma once
// Delivers the elements of time and frame delays (Observable::Delay, Observable::DelayFrame) on
// the frame loop. One scheduler per runtime, created on first use through
// Runtime::Current().Service<StreamScheduler>() and ticked in FramePhase::StreamDelays.
//
// Timing (game time is the runtime's scaled time, in seconds):
// - An element delayed by s seconds at game time t is due at t + s; it is delivered in the
//   StreamDelays phase of the first frame whose game time is >= t + s.
// - An element delayed by n frames in frame f is delivered in the StreamDelays phase of frame f + n.
// - Never inside the pushing call: an element scheduled while the phase is delivering (a delayed
//   element that feeds another delay) waits at least for the next frame's phase.
// - Within one phase: time-delayed elements in order of due time (ties in scheduling order), then
//   frame-delayed elements in scheduling order.
// - Each delivery runs guarded: a subscriber that throws is logged and the others go on.
// - The scheduler holds its receivers weakly: an element whose receiver is gone (its source was
//   destroyed, or the subscription disposed) is dropped, never delivered.
//
// Storage: the scheduler keeps no element values. A receiver (a delay stage) stores its pending
// values itself, in slots it numbers and reuses (the first few inside itself), and the scheduler
// keeps only the due time, a weak reference to the receiver and the slot number. Both sides keep
// their vectors' capacity, so once they have held as many pending elements at once as now,
// scheduling and delivering allocate nothing. Elements mostly arrive in due order and are appended.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/RuntimeService.h"

namespace engine::rx {

class StreamScheduler : public RuntimeService {
public:
    /// The owner of pending elements, each named by a slot number of its own choosing.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        /// Passes the element in `slot` on; the slot is free again.
        virtual void Deliver(uint32_t slot) = 0;
        /// Forgets the element in `slot` undelivered (its scheduler is being destroyed).
        virtual void Drop(uint32_t slot) = 0;
    };

    StreamScheduler() = default;
    StreamScheduler(const StreamScheduler&) = delete;
    StreamScheduler& operator=(const StreamScheduler&) = delete;
    /// Hands every element still pending back to its live receiver to be dropped.
    ~StreamScheduler() override;

    /// The current runtime's scheduler (throws std::logic_error when no runtime is current). The
    /// last one looked up is remembered, until it is destroyed.
    static StreamScheduler& Current();

    /// Schedules `receiver`'s element in `slot` `seconds` of game time from now (negative counts as 0).
    void ScheduleAfterSeconds(double seconds, std::weak_ptr<Receiver> receiver, uint32_t slot);
    /// Schedules `receiver`'s element in `slot` `frames` frames from the current one (0: this
    /// frame's phase if still ahead).
    void ScheduleAfterFrames(int64_t frames, std::weak_ptr<Receiver> receiver, uint32_t slot);

    /// Elements waiting whose receiver still exists.
    size_t PendingCount() const;

    void Tick(FramePhase phase, float deltaTime) override;
    /// Forgets the elements whose receivers died with the scene.
    void OnSceneUnloaded(Scene& scene) override;

private:
    struct Pending {
        double DueTime;  // game time for a time delay, frame number for a frame delay
        std::weak_ptr<Receiver> Target;
        uint32_t Slot;
    };

    static void Insert(std::vector<Pending>& queue, Pending pending);
    void DeliverDue(double gameTime, int64_t frame);

    // Each queue is sorted by due time, equal due times in scheduling order.
    std::vector<Pending> _byTime;
    std::vector<Pending> _byFrame;
    std::vector<Pending> _batch;  // the elements being delivered; kept for its capacity
};

}  // namespace engine::rx
