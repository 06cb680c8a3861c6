/*
 * Plays tweens and sequences held in a pool of slots, each named by an index and a generation that
 * changes when its occupant ends. An update first reads the start values that are due, then
 * advances the top-level nodes in list order; a sequence samples its nested tweens itself. Ending
 * a node only flags it and makes its handles inert. The slots are freed once no pass is running,
 * which the shared depth counter tracks, so callbacks may kill or create tweens in the middle of a
 * pass.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/core/Guard.h"

namespace engine {

using detail::NodeKind;
using detail::NoNode;
using detail::SequenceItem;
using detail::TweenNode;
using detail::TweenState;

namespace {

// Live engines by serial, so that a handle can tell whether its engine still exists.
struct EngineEntry {
    uint32_t Serial;
    TweenEngine* Engine;
};
// The static is built on first use, so an engine that is itself a global can register whatever the
// order of initialization.
std::vector<EngineEntry>& LiveEngines() {
    static std::vector<EngineEntry> engines;
    return engines;
}
// Starts at 1 because a default handle carries serial 0, meaning no engine.
uint32_t g_nextSerial = 1;

// A callback that throws is logged; the tween engine goes on.
void RunCallback(const char* context, const std::function<void()>& callback) {
    if (callback) {
        Guarded(context, callback);
    }
}

// A driver not on the heap was built in storage it does not own, so only its destructor runs.
// Clearing the pointer makes a second call a no-op, which the engine's destructor relies on for
// slots already released.
void DestroyDriver(TweenState& state, const TweenNode& node) {
    if (state.Driver == nullptr) {
        return;
    }
    if (node.DriverOnHeap) {
        delete state.Driver;
    } else {
        state.Driver->~TweenDriver();
    }
    state.Driver = nullptr;
}

}  // namespace

// Counts nested passes. While the count is above zero ReleaseIfIdle frees nothing, so indices and
// references held by callers further up the stack stay valid; the destructor lowers it even when
// an exception leaves the scope.
TweenEngine::BusyScope::BusyScope(int& depth) : _depth(depth) {
    ++_depth;
}
TweenEngine::BusyScope::~BusyScope() {
    --_depth;
}

TweenEngine::TweenEngine() : _serial(g_nextSerial++) {
    LiveEngines().push_back({_serial, this});
}

TweenEngine::~TweenEngine() {
    auto& engines = LiveEngines();
    // Unregistering comes first, so handles are already inert while the drivers are being
    // destroyed.
    std::erase_if(engines, [this](const EngineEntry& e) { return e.Engine == this; });
    for (auto& block : _blocks) {
        for (uint32_t i = 0; i < BlockSize; ++i) {
            DestroyDriver(block->States[i], block->Nodes[i]);
        }
    }
}

TweenEngine* TweenEngine::FindBySerial(uint32_t serial) {
    for (const EngineEntry& e : LiveEngines()) {
        if (e.Serial == serial) {
            return e.Engine;
        }
    }
    return nullptr;
}

void TweenEngine::Tick(FramePhase phase, float deltaTime) {
    if (phase == FramePhase::Tweens) {
        Update(deltaTime);
    }
}

void TweenEngine::OnSceneUnloaded(Scene&) {
    // Discard only sets flags and leaves the list's length alone, so the walk stays valid; removal
    // waits for ReleaseIfIdle.
    for (uint32_t index : _active) {
        if (!StateAt(index).Killed && !TreeAlive(index)) {
            Discard(index);
        }
    }
    ReleaseIfIdle();
}

// --- Pool ----------------------------------------------------------------------------------

uint32_t TweenEngine::Allocate(NodeKind kind) {
    if (_free.empty()) {
        const auto base = static_cast<uint32_t>(_blocks.size() * BlockSize);
        // Each block is allocated separately, so growing the list of blocks never moves a slot.
        // AdvanceSequence holds references to slots across callbacks that may create tweens and
        // depends on this.
        _blocks.push_back(std::make_unique<Block>());
        _free.reserve(_free.size() + BlockSize);
        // Pushed from high to low because slots are taken from the back: the block's lowest index
        // is handed out first.
        for (uint32_t i = BlockSize; i-- > 0;) {
            _free.push_back(base + i);
        }
    }
    const uint32_t index = _free.back();
    _free.pop_back();
    StateAt(index).Kind = kind;
    return index;
}

// Frees a slot together with the nested tweens it holds, which are not in the top-level list and
// would otherwise stay allocated.
void TweenEngine::Release(uint32_t index) {
    TweenState& state = StateAt(index);
    TweenNode& node = NodeAt(index);
    for (const SequenceItem& item : node.Items) {
        if (item.Child != NoNode) {
            Release(item.Child);
        }
    }
    DestroyDriver(state, node);
    // Keep the vectors' capacity for the slot's next occupant.
    std::vector<SequenceItem> items = std::move(node.Items);
    std::vector<std::function<void()>> callbacks = std::move(node.Callbacks);
    items.clear();
    callbacks.clear();
    node.~TweenNode();
    ::new (static_cast<void*>(&node)) TweenNode();
    node.Items = std::move(items);
    node.Callbacks = std::move(callbacks);
    // The generation must outlive the reset, or an old handle could match the slot's next
    // occupant. A tween living at generation 4 goes to 5 in Discard and to 6 here.
    const uint32_t generation = state.Generation + 1;
    state = TweenState{};
    state.Generation = generation;
    _free.push_back(index);
}

void TweenEngine::ReleaseIfIdle() {
    if (_depth == 0) {
        ReleaseKilled();
    }
}

// Compacts the list in place and keeps the order of the survivors, which is also the order in
// which they update and write their values.
void TweenEngine::ReleaseKilled() {
    if (!_anyKilled) {
        return;  // spares a second walk over every running tween
    }
    _anyKilled = false;
    size_t kept = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        const uint32_t index = _active[i];
        if (StateAt(index).Killed) {
            Release(index);
        } else {
            _active[kept++] = index;
        }
    }
    _active.resize(kept);
}

// Gives the state only while the handle's tween is live. The block test comes first, since an
// index beyond the pool must not be dereferenced; the generation then rejects handles to an
// earlier occupant of the slot.
TweenState* TweenEngine::Resolve(uint32_t index, uint32_t generation) {
    if ((index >> BlockShift) >= _blocks.size()) {
        return nullptr;
    }
    TweenState& state = StateAt(index);
    if (state.Generation != generation || state.Killed || state.Kind == NodeKind::Free) {
        return nullptr;
    }
    return &state;
}

// --- Creation ------------------------------------------------------------------------------

Sequence TweenEngine::CreateSequence() {
    const uint32_t index = Allocate(NodeKind::Sequence);
    _active.push_back(index);
    return Sequence(*this, index, StateAt(index).Generation);
}

void TweenEngine::Place(uint32_t sequence, const Tween& tween, bool join) {
    TweenState& state = StateAt(sequence);
    TweenNode& node = NodeAt(sequence);
    if (state.Started) {
        throw std::logic_error("tween sequence: items can be placed only before the sequence first runs");
    }
    // An index has meaning only within its own engine, so a tween of another engine is treated as
    // not active.
    TweenState* child = tween._engineSerial == _serial ? Resolve(tween._index, tween._generation) : nullptr;
    if (child == nullptr) {
        throw std::invalid_argument("tween sequence: the tween to place is not active");
    }
    if (child->Nested || child->Started || child->DelayDone || child->DelayElapsed > 0) {
        throw std::logic_error("tween sequence: the tween to place is already playing or placed");
    }
    if (child->Loops < 0) {
        throw std::invalid_argument("tween sequence: a tween with endless loops cannot be placed");
    }
    // The child's delay is folded into its position. With a length of 1 and the last item at 0.5,
    // a child with delay 0.2, duration 0.3 and 2 loops is appended at 1.2 and ends at 1.8; joined,
    // it sits at 0.7 and ends at 1.3.
    const float position = (join ? node.LastPlaced : state.Duration) + child->Delay;
    const float end = position + child->Duration * static_cast<float>(child->Loops);
    // From here the handle's controls ignore the child, and ReadDueStartValues drops it, so its
    // start value is read when the sequence first reaches it.
    child->Nested = true;
    child->Delay = 0;
    child->DelayDone = true;
    NoteOrder(sequence, position);
    node.Items.push_back({position, tween._index, 0, false});
    // A join leaves LastPlaced alone, so several joins in a row all line up with the same appended
    // item.
    if (!join) {
        node.LastPlaced = position;
    }
    state.Duration = std::max(state.Duration, end);
    // The tween was just created, so it sits at or near the back of the top-level list.
    auto it = std::find(_active.rbegin(), _active.rend(), tween._index);
    if (it != _active.rend()) {
        // A reverse iterator's base is one past its element, hence the step forward before
        // converting.
        _active.erase(std::next(it).base());
    }
}

// A sequence whose items are placed in time order can stop its walk at the first item not reached.
void TweenEngine::NoteOrder(uint32_t sequence, float position) {
    TweenNode& node = NodeAt(sequence);
    // Compares with the last item, so it must run before the new one is pushed. A join at 0.7
    // after an item at 1.2 clears the flag; equal positions keep it.
    if (!node.Items.empty() && position < node.Items.back().Position) {
        node.Ordered = false;
    }
}

void TweenEngine::PlaceCallback(uint32_t sequence, std::function<void()> callback) {
    TweenState& state = StateAt(sequence);
    TweenNode& node = NodeAt(sequence);
    if (state.Started) {
        throw std::logic_error("tween sequence: items can be placed only before the sequence first runs");
    }
    // The item stores the callback's index, and Child is NoNode to mark it as a callback. It takes
    // no time, so the sequence's length stays the same.
    node.Callbacks.push_back(std::move(callback));
    NoteOrder(sequence, state.Duration);
    node.Items.push_back({state.Duration, NoNode, static_cast<uint32_t>(node.Callbacks.size() - 1), false});
    node.LastPlaced = state.Duration;
}

void TweenEngine::PlaceInterval(uint32_t sequence, float seconds) {
    TweenState& state = StateAt(sequence);
    if (state.Started) {
        throw std::logic_error("tween sequence: items can be placed only before the sequence first runs");
    }
    // Taken before the length grows, so a Join after an interval starts along with it: at length
    // 1, an interval of 0.5 leaves LastPlaced at 1 and the length at 1.5. Negative seconds count
    // as 0.
    NodeAt(sequence).LastPlaced = state.Duration;
    state.Duration += std::max(0.0f, seconds);
}

// --- Update --------------------------------------------------------------------------------

void TweenEngine::Update(float deltaTime) {
    if (_depth > 0) {
        throw std::logic_error("TweenEngine::Update called from inside a tween update");
    }
    {
        BusyScope busy(_depth);
        // Done before any tween writes, so a tween due in this update reads its property as it was
        // before the pass, not as another tween has just changed it.
        ReadDueStartValues(deltaTime);
        const size_t count = _active.size();  // tweens created during the pass wait for the next one
        for (size_t i = 0; i < count; ++i) {
            // Read by position rather than by iterator, because a callback that creates a tween
            // can reallocate the list.
            const uint32_t index = _active[i];
            const TweenState& state = StateAt(index);
            if (state.Killed) {
                continue;
            }
            // An exception from one tween is logged and ends that tween alone; the others still
            // advance.
            try {
                if (state.Paused) {
                    if (!TreeAlive(index)) {
                        Discard(index);
                    }
                    continue;
                }
                Advance(index, deltaTime);
            } catch (...) {
                LogFault("tween update", std::current_exception());
                Discard(index);
            }
        }
    }
    // Outside the scope above, when no reference into a slot is held any more.
    ReleaseKilled();
}

// Keeps the entries that are still waiting and drops those that ended, were nested or have
// started. An entry whose target is gone is dropped too, without a read; Advance then discards the
// tween.
void TweenEngine::ReadDueStartValues(float deltaTime) {
    size_t kept = 0;
    for (const NodeId id : _unstarted) {
        TweenState* state = Resolve(id.Index, id.Generation);
        if (state == nullptr || state->Nested || state->Started) {
            continue;
        }
        // The same test as the delay's in Advance.
        if (state->Paused || state->DelayElapsed + deltaTime < state->Delay) {
            // With a delay of 0.5 and 0.49 elapsed, a step of 0.02 makes the tween due now, and
            // Advance will start it in this same pass.
            _unstarted[kept++] = id;
            continue;
        }
        try {
            if (state->Driver->TargetAlive()) {
                state->Started = true;
                state->Driver->Start(state->Relative);
            }
        } catch (...) {
            LogFault("tween start", std::current_exception());
            Discard(id.Index);
        }
    }
    _unstarted.resize(kept);
}

void TweenEngine::Advance(uint32_t index, float deltaTime) {
    TweenState& state = StateAt(index);
    if (!state.DelayDone) {
        state.DelayElapsed += deltaTime;
        if (state.DelayElapsed < state.Delay) {
            return;
        }
        // The part of the step beyond the delay goes to the tween: 0.51 elapsed of a 0.5 delay
        // leaves 0.01. Without a delay the whole first step is kept.
        deltaTime = state.DelayElapsed - state.Delay;
        state.DelayDone = true;
    }
    if (state.Kind == NodeKind::Sequence) {
        AdvanceSequence(index, deltaTime);
        return;
    }
    if (!state.Driver->TargetAlive()) {
        Discard(index);
        return;
    }
    state.Time += deltaTime;
    if (state.Loops < 0 && state.Duration > 0.0f && state.Time >= state.Duration) {
        // An endless tween keeps its time within the loop: the remainder is taken once a loop
        // instead of at every sample.
        state.Time = std::fmod(state.Time, state.Duration);
    }
    if (SampleTween(state, state.Time)) {
        Complete(index);
    }
}

bool TweenEngine::SampleTween(TweenState& tween, float time) {
    if (!tween.Started) {
        tween.Started = true;
        tween.Driver->Start(tween.Relative);
    }
    // Handled apart because the division below needs a positive duration. An endless tween of zero
    // length writes its end value at each sample and never finishes.
    if (tween.Duration <= 0.0f) {
        tween.Driver->Apply(1.0f, tween.Snapping);
        return tween.Loops >= 0;
    }
    if (tween.Loops >= 0 && time >= tween.Duration * static_cast<float>(tween.Loops)) {
        // Progress 1 is passed without going through the ease, so the tween lands on its exact end
        // value.
        tween.Driver->Apply(1.0f, tween.Snapping);
        return true;
    }
    const float within = (time < tween.Duration ? time : std::fmod(time, tween.Duration)) / tween.Duration;
    tween.Driver->Apply(ApplyEase(tween.EaseKind, within), tween.Snapping);
    return false;
}

// Carries a step across loop ends. At time 0.8 of a length of 1, a step of 0.5 runs the items up
// to 1, restarts, and runs them again up to 0.3.
void TweenEngine::AdvanceSequence(uint32_t index, float deltaTime) {
    TweenState& state = StateAt(index);
    TweenNode& node = NodeAt(index);
    state.Started = true;
    float time = state.Time + deltaTime;
    for (;;) {
        if (time < state.Duration) {
            if (RunSequenceTo(index, state, node, time)) {
                // Stored only when the walk went through: a callback that rewound the sequence has
                // set Time to 0, and this must not overwrite it.
                state.Time = time;
            }
            return;
        }
        // Runs to the exact end first, so nested tweens reach their end values and late callbacks
        // run before the restart.
        if (!RunSequenceTo(index, state, node, state.Duration)) {
            return;
        }
        ++state.CompletedLoops;
        if (state.Loops >= 0 && state.CompletedLoops >= state.Loops) {
            Complete(index);
            return;
        }
        // Restart: nested tweens replay from the start values they read the first time.
        for (SequenceItem& item : node.Items) {
            item.Finished = false;
        }
        node.FirstOpen = 0;
        time -= state.Duration;
        state.Time = 0;
        if (state.Duration <= 0.0f) {
            return;  // an endless sequence of zero length runs once per update
        }
    }
}

// Brings every item placed at or before `time` up to `time`, in placement order. Returns false when
// the sequence must not go on: a target is gone, or a callback killed, paused or rewound it.
bool TweenEngine::RunSequenceTo(uint32_t index, const TweenState& state, TweenNode& node, float time) {
    // Only a pause made during this walk counts, so killing an already paused sequence with
    // completing still runs it to its end.
    const bool wasPaused = state.Paused;  // a callback that pauses or rewinds it stops the walk
    // Skips just the leading run of finished items; those behind an open one are skipped in the
    // loop.
    while (node.FirstOpen < node.Items.size() && node.Items[node.FirstOpen].Finished) {
        ++node.FirstOpen;
    }
    for (size_t k = node.FirstOpen; k < node.Items.size(); ++k) {
        SequenceItem& item = node.Items[k];
        if (time < item.Position) {
            // Out of order, an item further on may have an earlier position, so the walk has to go
            // on.
            if (node.Ordered) {
                break;
            }
            continue;
        }
        if (item.Finished) {
            continue;
        }
        if (item.Child == NoNode) {
            // Set before the call: a callback that rewinds the sequence clears this flag, and
            // setting it afterwards would undo that.
            item.Finished = true;
            RunCallback("tween sequence callback", node.Callbacks[item.Callback]);
        } else {
            TweenState& child = StateAt(item.Child);
            if (!child.Driver->TargetAlive()) {
                // One lost target ends the whole sequence, not just its own item.
                Discard(index);
                return false;
            }
            if (SampleTween(child, time - item.Position)) {
                item.Finished = true;
                // Called in place, not moved out as in Complete, since the child finishes again in
                // each loop of the sequence.
                RunCallback("tween on-complete", NodeAt(item.Child).OnComplete);
            }
        }
        if (state.Killed || (state.Paused && !wasPaused)) {
            return false;
        }
    }
    return true;
}

// --- Ending --------------------------------------------------------------------------------

void TweenEngine::Complete(uint32_t index) {
    // Moved to a local and run after Discard, so inside the callback the tween's handles are
    // already inert and a kill by target passes it over.
    std::function<void()> callback = std::move(NodeAt(index).OnComplete);
    Discard(index);
    RunCallback("tween on-complete", callback);
}

// Marks the node as ended and runs no callback. The early return keeps the generation from rising
// twice, and the slot stays allocated until ReleaseKilled runs.
void TweenEngine::Discard(uint32_t index) {
    TweenState& state = StateAt(index);
    if (state.Killed) {
        return;
    }
    state.Killed = true;
    _anyKilled = true;
    ++state.Generation;  // handles go inert at once; the slot is released at the end of the pass
    if (state.Kind == NodeKind::Sequence) {
        for (const SequenceItem& item : NodeAt(index).Items) {
            if (item.Child != NoNode) {
                // Children are not in the top-level list, so their handles have to be made inert
                // here.
                ++StateAt(item.Child).Generation;
            }
        }
    }
}

// Jumps to the end state and completes (kill with completing).
void TweenEngine::Finish(uint32_t index) {
    try {
        FinishUnguarded(index);
    } catch (...) {
        LogFault("tween kill", std::current_exception());
        Discard(index);
    }
}

// Skips any remaining delay and any further loops: a sequence runs the rest of its current loop
// and then completes, even if it is endless.
void TweenEngine::FinishUnguarded(uint32_t index) {
    TweenState& state = StateAt(index);
    if (state.Kind == NodeKind::Sequence) {
        TweenNode& node = NodeAt(index);
        state.Started = true;
        if (!RunSequenceTo(index, state, node, state.Duration)) {
            // The walk stopped because the sequence was discarded, or because a callback paused or
            // rewound it; it does not complete.
            return;
        }
    } else {
        if (!state.Driver->TargetAlive()) {
            Discard(index);
            return;
        }
        // The end of a relative tween is known only after Start has read the start value.
        if (!state.Started) {
            state.Started = true;
            state.Driver->Start(state.Relative);
        }
        state.Driver->Apply(1.0f, state.Snapping);
    }
    Complete(index);
}

// Puts the clock back but leaves Started set, so a replay uses the start values read the first
// time and a sequence that has run still accepts no new items.
void TweenEngine::RewindNode(uint32_t index) {
    TweenState& state = StateAt(index);
    TweenNode& node = NodeAt(index);
    if (state.Kind == NodeKind::Sequence) {
        // Latest first, so the earliest tween's start value is the one left on a shared property.
        for (auto it = node.Items.rbegin(); it != node.Items.rend(); ++it) {
            it->Finished = false;
            if (it->Child != NoNode) {
                const TweenState& child = StateAt(it->Child);
                if (child.Started && child.Driver->TargetAlive()) {
                    // If one tween took x from 0 to 2 and the next from 2 to 5, this writes 2 and
                    // then 0.
                    child.Driver->Restore();
                }
            }
        }
    } else if (state.Started && state.Driver->TargetAlive()) {
        state.Driver->Restore();
    }
    node.FirstOpen = 0;
    state.Time = 0;
    state.DelayElapsed = 0;
    state.DelayDone = false;
    state.CompletedLoops = 0;
    state.Paused = true;
}

// Applies the same rule as the sequence walk, where one lost target is enough. A sequence of
// callbacks alone counts as alive.
bool TweenEngine::TreeAlive(uint32_t index) const {
    const TweenState& state = StateAt(index);
    if (state.Kind == NodeKind::Tween) {
        return state.Driver->TargetAlive();
    }
    for (const SequenceItem& item : NodeAt(index).Items) {
        if (item.Child != NoNode && !StateAt(item.Child).Driver->TargetAlive()) {
            return false;
        }
    }
    return true;
}

// An identity set through SetTarget wins over the driver's own.
const void* TweenEngine::TargetOf(uint32_t index) const {
    if (const void* target = NodeAt(index).TargetId) {
        return target;
    }
    const TweenState& state = StateAt(index);
    return state.Kind == NodeKind::Tween ? state.Driver->Target() : nullptr;
}

int TweenEngine::KillTweensOf(const void* target, bool complete) {
    // Untargeted sequences report null, so a null argument would otherwise match them all.
    if (target == nullptr) {
        return 0;
    }
    int killed = 0;
    // Fixed up front, so tweens created by on-complete callbacks during the walk are not killed.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = _active[i];
        if (StateAt(index).Killed || TargetOf(index) != target) {
            continue;
        }
        ++killed;
        if (complete) {
            // Callbacks run by Finish may kill tweens themselves; the raised depth keeps the list
            // from being compacted during this walk.
            BusyScope busy(_depth);
            Finish(index);
        } else {
            Discard(index);
        }
    }
    ReleaseIfIdle();
    return killed;
}

int TweenEngine::ActiveCount() const {
    int count = 0;
    for (uint32_t index : _active) {
        // Killed nodes stay in the list until they are released, so they are left out of the
        // count.
        count += StateAt(index).Killed ? 0 : 1;
    }
    return count;
}

}  // namespace engine
