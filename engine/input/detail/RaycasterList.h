#pragma once
// The input service's raycasters, ordered by priority. Connections disconnect from it; the list
// may change while it dispatches (a raycaster that adds or drops others), so entries added then
// wait until the dispatch has ended and dropped ones are only marked.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/input/PointerEvent.h"

namespace engine::detail {

class RaycasterList final : public SlotListBase {
public:
    using Raycaster = std::function<bool(const PointerEvent&)>;

    /// Adds `raycaster` after those of a higher or equal priority.
    uint64_t Add(int priority, Raycaster raycaster);
    void Disconnect(uint64_t id) override;
    bool IsConnected(uint64_t id) const override;

    /// Offers `event` as the input service's header describes.
    void Dispatch(const PointerEvent& event);

private:
    struct Entry {
        uint64_t Id;  // 0 once disconnected
        int Priority;
        Raycaster Function;
    };
    void Insert(Entry entry);
    void Settle();

    std::vector<Entry> _entries;  // highest priority first
    std::vector<Entry> _added;    // while dispatching
    uint64_t _nextId = 1;
    bool _dispatching = false;
};

}  // namespace engine::detail
