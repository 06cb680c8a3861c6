#pragma once
// The main-thread queue of resumed waits, drained by the task scheduler in the Continuations phase.
// Owns every coroutine it holds: one that never gets to run is destroyed with the queue.

#include <coroutine>
#include <cstdint>
#include <vector>

namespace engine::detail {

struct ContinuationQueue {
    struct Entry {
        std::coroutine_handle<> Handle;
        int64_t WaitFrame;  // the frame in which the wait began
    };

    ContinuationQueue() = default;
    ContinuationQueue(const ContinuationQueue&) = delete;
    ContinuationQueue& operator=(const ContinuationQueue&) = delete;
    ~ContinuationQueue();

    void Post(std::coroutine_handle<> handle, int64_t waitFrame) { Entries.push_back({handle, waitFrame}); }
    /// Resumes, in posting order, every entry whose wait began before `frame`. Entries posted
    /// meanwhile wait for the next drain, so one frame never chases its own continuations.
    void RunBefore(int64_t frame);

    std::vector<Entry> Entries;
};

}  // namespace engine::detail
