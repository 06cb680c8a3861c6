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

namespace {

// Live engines by serial, so that a handle can tell whether its engine still exists.
struct EngineEntry {
    uint32_t Serial;
    TweenEngine* Engine;
};
std::vector<EngineEntry>& LiveEngines() {
    static std::vector<EngineEntry> engines;
    return engines;
}
uint32_t g_nextSerial = 1;

// A callback that throws is logged; the tween engine goes on.
void RunCallback(const char* context, const std::function<void()>& callback) {
    if (callback) {
        Guarded(context, callback);
    }
}

}  // namespace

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
    std::erase_if(engines, [this](const EngineEntry& e) { return e.Engine == this; });
    for (auto& block : _blocks) {
        for (TweenNode& node : block->Nodes) {
            if (node.Driver != nullptr) {
                if (node.DriverOnHeap) {
                    delete node.Driver;
                } else {
                    node.Driver->~TweenDriver();
                }
            }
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
    for (uint32_t index : _active) {
        TweenNode& node = At(index);
        if (!node.Killed && !TreeAlive(node)) {
            Discard(node);
        }
    }
    ReleaseIfIdle();
}

// --- Pool ----------------------------------------------------------------------------------

uint32_t TweenEngine::Allocate(NodeKind kind) {
    if (_free.empty()) {
        const auto base = static_cast<uint32_t>(_blocks.size() * BlockSize);
        _blocks.push_back(std::make_unique<Block>());
        _free.reserve(_free.size() + BlockSize);
        for (uint32_t i = BlockSize; i-- > 0;) {
            _free.push_back(base + i);
        }
    }
    const uint32_t index = _free.back();
    _free.pop_back();
    TweenNode& node = At(index);
    node.Kind = kind;
    return index;
}

void TweenEngine::Release(uint32_t index) {
    TweenNode& node = At(index);
    for (const SequenceItem& item : node.Items) {
        if (item.Child != NoNode) {
            Release(item.Child);
        }
    }
    if (node.Driver != nullptr) {
        if (node.DriverOnHeap) {
            delete node.Driver;
        } else {
            node.Driver->~TweenDriver();
        }
    }
    // Keep the vectors' capacity for the slot's next occupant.
    std::vector<SequenceItem> items = std::move(node.Items);
    std::vector<std::function<void()>> callbacks = std::move(node.Callbacks);
    items.clear();
    callbacks.clear();
    const uint32_t generation = node.Generation + 1;
    node.~TweenNode();
    ::new (static_cast<void*>(&node)) TweenNode();
    node.Generation = generation;
    node.Items = std::move(items);
    node.Callbacks = std::move(callbacks);
    _free.push_back(index);
}

void TweenEngine::ReleaseIfIdle() {
    if (_depth == 0) {
        ReleaseKilled();
    }
}

void TweenEngine::ReleaseKilled() {
    if (!_anyKilled) {
        return;  // spares a second walk over every running tween
    }
    _anyKilled = false;
    size_t kept = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        const uint32_t index = _active[i];
        if (At(index).Killed) {
            Release(index);
        } else {
            _active[kept++] = index;
        }
    }
    _active.resize(kept);
}

TweenNode* TweenEngine::Resolve(uint32_t index, uint32_t generation) {
    if ((index >> BlockShift) >= _blocks.size()) {
        return nullptr;
    }
    TweenNode& node = At(index);
    if (node.Generation != generation || node.Killed || node.Kind == NodeKind::Free) {
        return nullptr;
    }
    return &node;
}

// --- Creation ------------------------------------------------------------------------------

Sequence TweenEngine::CreateSequence() {
    const uint32_t index = Allocate(NodeKind::Sequence);
    _active.push_back(index);
    return Sequence(*this, index, At(index).Generation);
}

void TweenEngine::Place(TweenNode& sequence, const Tween& tween, bool join) {
    if (sequence.Started) {
        throw std::logic_error("tween sequence: items can be placed only before the sequence first runs");
    }
    TweenNode* child = tween._engineSerial == _serial ? Resolve(tween._index, tween._generation) : nullptr;
    if (child == nullptr) {
        throw std::invalid_argument("tween sequence: the tween to place is not active");
    }
    if (child->Nested || child->Started || child->DelayDone || child->DelayElapsed > 0) {
        throw std::logic_error("tween sequence: the tween to place is already playing or placed");
    }
    if (child->Loops < 0) {
        throw std::invalid_argument("tween sequence: a tween with endless loops cannot be placed");
    }
    const float position = (join ? sequence.LastPlaced : sequence.Duration) + child->Delay;
    const float end = position + child->Duration * static_cast<float>(child->Loops);
    child->Nested = true;
    child->Delay = 0;
    child->DelayDone = true;
    NoteOrder(sequence, position);
    sequence.Items.push_back({position, tween._index, 0, false});
    if (!join) {
        sequence.LastPlaced = position;
    }
    sequence.Duration = std::max(sequence.Duration, end);
    // The tween was just created, so it sits at or near the back of the top-level list.
    auto it = std::find(_active.rbegin(), _active.rend(), tween._index);
    if (it != _active.rend()) {
        _active.erase(std::next(it).base());
    }
}

// A sequence whose items are placed in time order can stop its walk at the first item not reached.
void TweenEngine::NoteOrder(TweenNode& sequence, float position) {
    if (!sequence.Items.empty() && position < sequence.Items.back().Position) {
        sequence.Ordered = false;
    }
}

void TweenEngine::PlaceCallback(TweenNode& sequence, std::function<void()> callback) {
    if (sequence.Started) {
        throw std::logic_error("tween sequence: items can be placed only before the sequence first runs");
    }
    sequence.Callbacks.push_back(std::move(callback));
    NoteOrder(sequence, sequence.Duration);
    sequence.Items.push_back(
        {sequence.Duration, NoNode, static_cast<uint32_t>(sequence.Callbacks.size() - 1), false});
    sequence.LastPlaced = sequence.Duration;
}

void TweenEngine::PlaceInterval(TweenNode& sequence, float seconds) {
    if (sequence.Started) {
        throw std::logic_error("tween sequence: items can be placed only before the sequence first runs");
    }
    sequence.LastPlaced = sequence.Duration;
    sequence.Duration += std::max(0.0f, seconds);
}

// --- Update --------------------------------------------------------------------------------

void TweenEngine::Update(float deltaTime) {
    if (_depth > 0) {
        throw std::logic_error("TweenEngine::Update called from inside a tween update");
    }
    {
        BusyScope busy(_depth);
        ReadDueStartValues(deltaTime);
        const size_t count = _active.size();  // tweens created during the pass wait for the next one
        for (size_t i = 0; i < count; ++i) {
            TweenNode& node = At(_active[i]);
            if (node.Killed) {
                continue;
            }
            try {
                if (node.Paused) {
                    if (!TreeAlive(node)) {
                        Discard(node);
                    }
                    continue;
                }
                Advance(node, deltaTime);
            } catch (...) {
                LogFault("tween update", std::current_exception());
                Discard(node);
            }
        }
    }
    ReleaseKilled();
}

void TweenEngine::ReadDueStartValues(float deltaTime) {
    size_t kept = 0;
    for (const NodeId id : _unstarted) {
        TweenNode* node = Resolve(id.Index, id.Generation);
        if (node == nullptr || node->Nested || node->Started) {
            continue;
        }
        // The same test as the delay's in Advance.
        if (node->Paused || node->DelayElapsed + deltaTime < node->Delay) {
            _unstarted[kept++] = id;
            continue;
        }
        try {
            if (node->Driver->TargetAlive()) {
                node->Started = true;
                node->Driver->Start(node->Relative);
            }
        } catch (...) {
            LogFault("tween start", std::current_exception());
            Discard(*node);
        }
    }
    _unstarted.resize(kept);
}

void TweenEngine::Advance(TweenNode& node, float deltaTime) {
    if (!node.DelayDone) {
        node.DelayElapsed += deltaTime;
        if (node.DelayElapsed < node.Delay) {
            return;
        }
        deltaTime = node.DelayElapsed - node.Delay;
        node.DelayDone = true;
    }
    if (node.Kind == NodeKind::Sequence) {
        AdvanceSequence(node, deltaTime);
        return;
    }
    if (!node.Driver->TargetAlive()) {
        Discard(node);
        return;
    }
    node.Time += deltaTime;
    if (SampleTween(node, node.Time)) {
        Complete(node);
    }
}

bool TweenEngine::SampleTween(TweenNode& node, float time) {
    if (!node.Started) {
        node.Started = true;
        node.Driver->Start(node.Relative);
    }
    if (node.Duration <= 0.0f) {
        node.Driver->Apply(1.0f, node.Snapping);
        return node.Loops >= 0;
    }
    if (node.Loops >= 0 && time >= node.Duration * static_cast<float>(node.Loops)) {
        node.Driver->Apply(1.0f, node.Snapping);
        return true;
    }
    // Within the first loop fmod returns `time` itself; it is the slow part of a plain update.
    const float within = (time < node.Duration ? time : std::fmod(time, node.Duration)) / node.Duration;
    node.Driver->Apply(ApplyEase(node.EaseKind, within), node.Snapping);
    return false;
}

void TweenEngine::AdvanceSequence(TweenNode& node, float deltaTime) {
    node.Started = true;
    float time = node.Time + deltaTime;
    for (;;) {
        if (time < node.Duration) {
            if (RunSequenceTo(node, time)) {
                node.Time = time;
            }
            return;
        }
        if (!RunSequenceTo(node, node.Duration)) {
            return;
        }
        ++node.CompletedLoops;
        if (node.Loops >= 0 && node.CompletedLoops >= node.Loops) {
            Complete(node);
            return;
        }
        // Restart: nested tweens replay from the start values they read the first time.
        for (SequenceItem& item : node.Items) {
            item.Finished = false;
        }
        node.FirstOpen = 0;
        time -= node.Duration;
        node.Time = 0;
        if (node.Duration <= 0.0f) {
            return;  // an endless sequence of zero length runs once per update
        }
    }
}

// Brings every item placed at or before `time` up to `time`, in placement order. Returns false when
// the sequence must not go on: a target is gone, or a callback killed, paused or rewound it.
bool TweenEngine::RunSequenceTo(TweenNode& node, float time) {
    const bool wasPaused = node.Paused;  // a callback that pauses or rewinds it stops the walk
    while (node.FirstOpen < node.Items.size() && node.Items[node.FirstOpen].Finished) {
        ++node.FirstOpen;
    }
    for (size_t k = node.FirstOpen; k < node.Items.size(); ++k) {
        SequenceItem& item = node.Items[k];
        if (time < item.Position) {
            if (node.Ordered) {
                break;
            }
            continue;
        }
        if (item.Finished) {
            continue;
        }
        if (item.Child == NoNode) {
            item.Finished = true;
            RunCallback("tween sequence callback", node.Callbacks[item.Callback]);
        } else {
            TweenNode& child = At(item.Child);
            if (!child.Driver->TargetAlive()) {
                Discard(node);
                return false;
            }
            if (SampleTween(child, time - item.Position)) {
                item.Finished = true;
                RunCallback("tween on-complete", child.OnComplete);
            }
        }
        if (node.Killed || (node.Paused && !wasPaused)) {
            return false;
        }
    }
    return true;
}

// --- Ending --------------------------------------------------------------------------------

void TweenEngine::Complete(TweenNode& node) {
    std::function<void()> callback = std::move(node.OnComplete);
    Discard(node);
    RunCallback("tween on-complete", callback);
}

void TweenEngine::Discard(TweenNode& node) {
    if (node.Killed) {
        return;
    }
    node.Killed = true;
    _anyKilled = true;
    ++node.Generation;  // handles go inert at once; the slot is released at the end of the pass
    for (const SequenceItem& item : node.Items) {
        if (item.Child != NoNode) {
            ++At(item.Child).Generation;
        }
    }
}

// Jumps to the end state and completes (kill with completing).
void TweenEngine::Finish(TweenNode& node) {
    try {
        FinishUnguarded(node);
    } catch (...) {
        LogFault("tween kill", std::current_exception());
        Discard(node);
    }
}

void TweenEngine::FinishUnguarded(TweenNode& node) {
    if (node.Kind == NodeKind::Sequence) {
        node.Started = true;
        if (!RunSequenceTo(node, node.Duration)) {
            return;
        }
    } else {
        if (!node.Driver->TargetAlive()) {
            Discard(node);
            return;
        }
        if (!node.Started) {
            node.Started = true;
            node.Driver->Start(node.Relative);
        }
        node.Driver->Apply(1.0f, node.Snapping);
    }
    Complete(node);
}

void TweenEngine::RewindNode(TweenNode& node) {
    if (node.Kind == NodeKind::Sequence) {
        // Latest first, so the earliest tween's start value is the one left on a shared property.
        for (auto it = node.Items.rbegin(); it != node.Items.rend(); ++it) {
            it->Finished = false;
            if (it->Child != NoNode) {
                TweenNode& child = At(it->Child);
                if (child.Started && child.Driver->TargetAlive()) {
                    child.Driver->Restore();
                }
            }
        }
    } else if (node.Started && node.Driver->TargetAlive()) {
        node.Driver->Restore();
    }
    node.FirstOpen = 0;
    node.Time = 0;
    node.DelayElapsed = 0;
    node.DelayDone = false;
    node.CompletedLoops = 0;
    node.Paused = true;
}

bool TweenEngine::TreeAlive(const TweenNode& node) const {
    if (node.Kind == NodeKind::Tween) {
        return node.Driver->TargetAlive();
    }
    for (const SequenceItem& item : node.Items) {
        if (item.Child != NoNode && !At(item.Child).Driver->TargetAlive()) {
            return false;
        }
    }
    return true;
}

const void* TweenEngine::TargetOf(const TweenNode& node) const {
    if (node.TargetId != nullptr) {
        return node.TargetId;
    }
    return node.Kind == NodeKind::Tween ? node.Driver->Target() : nullptr;
}

int TweenEngine::KillTweensOf(const void* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    int killed = 0;
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode& node = At(_active[i]);
        if (node.Killed || TargetOf(node) != target) {
            continue;
        }
        ++killed;
        if (complete) {
            BusyScope busy(_depth);
            Finish(node);
        } else {
            Discard(node);
        }
    }
    ReleaseIfIdle();
    return killed;
}

int TweenEngine::ActiveCount() const {
    int count = 0;
    for (uint32_t index : _active) {
        count += At(index).Killed ? 0 : 1;
    }
    return count;
}

}  // namespace engine
