#pragma once
// Storage of one tween or sequence in the tween engine's pool, split in two by how often an update
// pass reads it. TweenState holds what the pass reads every frame (times, loops, flags, the
// driver); the engine keeps the states of a block in one dense array, so walking many running
// tweens streams through little memory. TweenNode holds the rest: the driver's storage (read when
// the tween writes), callbacks, the target identity and a sequence's time line.
//
// Both live in fixed blocks, so their addresses never change; a slot is reused after its tween is
// released, and the generation tells a stale handle apart from the slot's new occupant.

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

/// The per-frame state of one tween or sequence.
struct TweenState {
    float Duration = 0;  // one loop; for a sequence, the end of its time line
    // Tween: time since the delay ended, kept within the current loop when loops are endless;
    // sequence: time within the current loop.
    float Time = 0;
    float Delay = 0;
    float DelayElapsed = 0;
    int Loops = 1;  // -1 = endless
    int CompletedLoops = 0;
    TweenDriver* Driver = nullptr;  // in the node's storage or on the heap; null for a sequence
    uint32_t Generation = 1;
    Ease EaseKind = Ease::OutQuad;
    NodeKind Kind = NodeKind::Free;
    bool Killed = false;   // complete or killed; released at the end of the update pass
    bool Nested = false;   // owned by a sequence
    bool Started = false;  // start values read (tween) / time line begun (sequence)
    bool Paused = false;
    bool DelayDone = false;
    bool Relative = false;
    bool Snapping = false;
};
// An update pass streams through these: growing them slows every running tween.
static_assert(sizeof(TweenState) <= 48);

/// The rest of a tween or sequence. The driver's storage comes first and the node is aligned to a
/// pair of cache lines (what the processor fetches together), so a small driver fills one pair.
struct alignas(128) TweenNode {
    // Drivers up to this size live inside the node; larger ones go to the heap.
    static constexpr size_t InlineDriverBytes = 128;

    alignas(std::max_align_t) unsigned char DriverStorage[InlineDriverBytes];
    bool DriverOnHeap = false;
    bool Ordered = true;             // item positions never decrease in placement order
    uint32_t FirstOpen = 0;          // items before it are finished in the current loop
    float LastPlaced = 0;            // where Join places
    const void* TargetId = nullptr;  // set explicitly; else the driver's
    std::vector<SequenceItem> Items;
    std::vector<std::function<void()>> Callbacks;
    std::function<void()> OnComplete;
};

}  // namespace engine::detail
