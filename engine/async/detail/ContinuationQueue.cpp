#include "engine/async/detail/ContinuationQueue.h"

#include <utility>

#include "engine/core/Guard.h"

namespace engine::detail {

ContinuationQueue::~ContinuationQueue() {
    // Destroying one frame may destroy others that post or drop entries; take them one at a time.
    while (!Entries.empty()) {
        auto handle = Entries.back().Handle;
        Entries.pop_back();
        handle.destroy();
    }
}

void ContinuationQueue::RunBefore(int64_t frame) {
    auto batch = std::exchange(Entries, {});
    std::vector<Entry> kept;
    for (size_t i = 0; i < batch.size(); ++i) {
        if (batch[i].WaitFrame < frame) {
            auto handle = std::exchange(batch[i].Handle, nullptr);
            Guarded("Task continuation", [&] { handle.resume(); });
        } else {
            kept.push_back(batch[i]);
        }
    }
    kept.insert(kept.end(), Entries.begin(), Entries.end());
    Entries = std::move(kept);
}

}  // namespace engine::detail
