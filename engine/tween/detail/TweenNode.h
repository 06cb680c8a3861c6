#pragma once
// Storage of one tween or sequence in the tween engine's pool. Nodes live in fixed blocks, so their
// addresses never change; a slot is reused after its node is released, and the generation tells a
// stale handle apart from the slot's new occupant.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenDriver.h"

namespace engine::detail {

inline constexpr uint32_t NoNode = std::numeric_limits<uint32_t>::max();

enum class NodeKind : uint8_t { Free, Tween, Sequence };

/// One entry of a sequence's time line: a nested tween (Child) or a callback (Child == NoNode).
struct SequenceItem {
    float Position = 0;
    uint32_t Child = NoNode;
    uint32_t Callback = 0;
    bool Finished = false;  // in the current loop: the callback ran / the tween reached its end
};

struct TweenNode {
    // Drivers up to this size live inside the node; larger ones go to the heap.
    static constexpr size_t InlineDriverBytes = 128;

    uint32_t Generation = 1;
    NodeKind Kind = NodeKind::Free;
    bool Killed = false;   // complete or killed; released at the end of the update pass
    bool Nested = false;   // owned by a sequence
    bool Started = false;  // start values read (tween) / time line begun (sequence)
    bool Paused = false;
    bool DelayDone = false;
    bool Relative = false;
    bool Snapping = false;
    Ease EaseKind = Ease::OutQuad;
    int Loops = 1;  // -1 = endless
    int CompletedLoops = 0;
    float Duration = 0;  // one loop; for a sequence, the end of its time line
    float Delay = 0;
    float DelayElapsed = 0;
    float Time = 0;  // tween: time since the delay ended; sequence: time within the current loop
    TweenDriver* Driver = nullptr;
    const void* TargetId = nullptr;  // set explicitly; else the driver's
    uint32_t FirstOpen = 0;          // items before it are finished in the current loop
    bool Ordered = true;             // item positions never decrease in placement order
    bool DriverOnHeap = false;
    // Hot fields above, the driver right after them: an update touches little else.
    alignas(std::max_align_t) unsigned char DriverStorage[InlineDriverBytes];

    std::vector<SequenceItem> Items;
    std::vector<std::function<void()>> Callbacks;
    float LastPlaced = 0;  // where Join places
    std::function<void()> OnComplete;
};

}  // namespace engine::detail
