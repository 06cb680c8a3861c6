#pragma once
// The tween engine: the runtime service that owns and advances every tween and sequence of a
// runtime (TweenEngine::Current()). It advances them in the Tweens phase of each frame by the
// scaled frame delta, so a time scale of 0 stands them still.
//
// Timing:
// - A tween or sequence plays from its creation; it first advances in the next update pass, so
//   nothing is read or written inside the call that builds it (a 0-second tween takes effect at
//   that first update). Tweens created while the pass runs (in a tween or sequence callback) first
//   advance in the next pass.
// - Start values are read when the tween first runs: for a top-level tween in the pass in which its
//   delay has passed, at the beginning of that pass before any tween writes (so a fade started
//   right after setting a colour starts from that colour, even while an older fade of it runs);
//   for a nested tween when its sequence's time first reaches it.
// - Top-level tweens and sequences advance in creation order, so of several tweens writing one
//   property the one created last wins each frame.
// - A tween whose target is gone ends silently (no callback); a sequence ends silently when one of
//   its tweens finds its target gone.
// - Callbacks run inside engine::Guarded: a throw is logged and the engine goes on. A driver that
//   throws ends its tween, logged the same way.
//
// Storage is pooled: steady-state updates allocate nothing. What a pass reads every frame is kept
// in a dense array apart from drivers and callbacks (detail/TweenNode.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenNode.h"

namespace engine {

class TweenEngine final : public RuntimeService {
public:
    TweenEngine();
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    /// The tween engine of the current runtime (created on first use).
    static TweenEngine& Current();

    void Tick(FramePhase phase, float deltaTime) override;
    /// Ends every tween whose target went with the scene, paused ones included.
    void OnSceneUnloaded(Scene& scene) override;

    /// One update pass: advances every playing top-level tween and sequence by `deltaTime` seconds.
    void Update(float deltaTime);

    /// Creates a tween of `duration` seconds animated by a `Driver` built from `args`.
    template <class Driver, class... Args>
    Tween Create(float duration, Args&&... args);
    /// Creates an empty sequence; with nothing placed it completes at its first update.
    Sequence CreateSequence();

    /// Kills every top-level tween and sequence whose target is `target`; returns how many.
    /// Nested tweens are not reached; a sequence has a target only when given one.
    int KillTweensOf(const void* target, bool complete = false);
    /// Top-level tweens and sequences not yet complete or killed (paused ones included).
    int ActiveCount() const;

private:
    friend class TweenHandle;
    friend class Tween;
    friend class Sequence;

    static constexpr uint32_t BlockShift = 8;
    static constexpr uint32_t BlockSize = 1u << BlockShift;
    // The states of a block sit together, apart from the bulkier nodes (detail/TweenNode.h).
    struct Block {
        detail::TweenState States[BlockSize];
        detail::TweenNode Nodes[BlockSize];
    };

    static TweenEngine* FindBySerial(uint32_t serial);

    detail::TweenState& StateAt(uint32_t index) {
        return _blocks[index >> BlockShift]->States[index & (BlockSize - 1)];
    }
    const detail::TweenState& StateAt(uint32_t index) const {
        return _blocks[index >> BlockShift]->States[index & (BlockSize - 1)];
    }
    detail::TweenNode& NodeAt(uint32_t index) {
        return _blocks[index >> BlockShift]->Nodes[index & (BlockSize - 1)];
    }
    const detail::TweenNode& NodeAt(uint32_t index) const {
        return _blocks[index >> BlockShift]->Nodes[index & (BlockSize - 1)];
    }
    /// The state of the live tween or sequence `index` of `generation`, else nullptr.
    detail::TweenState* Resolve(uint32_t index, uint32_t generation);
    uint32_t Allocate(detail::NodeKind kind);
    void Release(uint32_t index);
    void ReleaseKilled();
    // Slots are released only when no pass or callback is running, so no node goes away while
    // the engine walks it.
    void ReleaseIfIdle();

    // Tweens and sequences are named by their slot index below.
    void ReadDueStartValues(float deltaTime);
    void Advance(uint32_t index, float deltaTime);
    void AdvanceSequence(uint32_t index, float deltaTime);
    bool RunSequenceTo(uint32_t index, const detail::TweenState& state, detail::TweenNode& node, float time);
    bool SampleTween(detail::TweenState& tween, float time);
    void Complete(uint32_t index);
    void Discard(uint32_t index);
    void Finish(uint32_t index);
    void FinishUnguarded(uint32_t index);
    void RewindNode(uint32_t index);
    bool TreeAlive(uint32_t index) const;
    const void* TargetOf(uint32_t index) const;

    void Place(uint32_t sequence, const Tween& tween, bool join);
    void PlaceCallback(uint32_t sequence, std::function<void()> callback);
    void PlaceInterval(uint32_t sequence, float seconds);
    void NoteOrder(uint32_t sequence, float position);

    uint32_t _serial;
    std::vector<std::unique_ptr<Block>> _blocks;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;  // top-level nodes in creation order
    bool _anyKilled = false;        // a node was killed since the last ReleaseKilled pass
    struct NodeId {
        uint32_t Index, Generation;
    };
    std::vector<NodeId> _unstarted;  // top-level tweens that have not read their start values
    struct BusyScope {
        explicit BusyScope(int& depth);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        int& _depth;
    };
    int _depth = 0;  // nesting of update passes and callback-running controls
};

template <class Driver, class... Args>
Tween TweenEngine::Create(float duration, Args&&... args) {
    static_assert(std::is_base_of_v<TweenDriver, Driver>);
    const uint32_t index = Allocate(detail::NodeKind::Tween);
    detail::TweenState& state = StateAt(index);
    detail::TweenNode& node = NodeAt(index);
    try {
        if constexpr (sizeof(Driver) <= detail::TweenNode::InlineDriverBytes &&
                      alignof(Driver) <= alignof(std::max_align_t)) {
            state.Driver = ::new (static_cast<void*>(node.DriverStorage)) Driver(std::forward<Args>(args)...);
            node.DriverOnHeap = false;
        } else {
            state.Driver = new Driver(std::forward<Args>(args)...);
            node.DriverOnHeap = true;
        }
    } catch (...) {
        Release(index);
        throw;
    }
    state.Duration = duration;
    _active.push_back(index);
    _unstarted.push_back({index, state.Generation});
    return Tween(*this, index, state.Generation);
}

}  // namespace engine
