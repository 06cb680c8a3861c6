/*
 * Turns each call on a handle into a lookup of the tween it names and, if that succeeds, a change
 * to the engine's stored state. The lookup goes from the engine serial to a live engine, then from
 * index and generation to a slot, and it is repeated on each call because a tween can end between
 * two calls. A failed lookup makes the call a no-op or a false/0 answer. Sequence building and
 * ending are handed on to the engine, while the plain settings are written here.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/tween/TweenEngine.h"

namespace engine {

using detail::TweenNode;
using detail::TweenState;

TweenHandle::TweenHandle(const TweenEngine& engine, uint32_t index, uint32_t generation)
    : _engineSerial(engine._serial), _index(index), _generation(generation) {}

// Serial 0 belongs to a default-constructed handle and skips the search; a destroyed engine is no
// longer found, so both cases give null.
TweenEngine* TweenHandle::Engine() const {
    return _engineSerial == 0 ? nullptr : TweenEngine::FindBySerial(_engineSerial);
}

TweenState* TweenHandle::State() const {
    TweenEngine* engine = Engine();
    return engine == nullptr ? nullptr : engine->Resolve(_index, _generation);
}

// Dereferences Engine() unchecked, so callers test State() first.
TweenNode& TweenHandle::Node() const {
    return Engine()->NodeAt(_index);
}

bool TweenHandle::IsActive() const {
    return State() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenState* state = State();
    return state != nullptr && !state->Paused;
}

float TweenHandle::Duration() const {
    const TweenState* state = State();
    return state == nullptr ? 0.0f : state->Duration;
}

// Both ways of ending only mark the slot as killed; ReleaseIfIdle then frees it, unless an update
// or another kill is under way, in which case the slot is freed later.
void TweenHandle::Kill(bool complete) {
    TweenState* state = State();
    if (state == nullptr || state->Nested) {
        return;
    }
    TweenEngine& engine = *Engine();
    if (complete) {
        // Finish can run callbacks, and a Kill made inside one must not free slots that are still
        // in use here. The scope closes before ReleaseIfIdle, which needs the depth back at zero.
        TweenEngine::BusyScope busy(engine._depth);
        engine.Finish(_index);
    } else {
        engine.Discard(_index);
    }
    engine.ReleaseIfIdle();
}

void TweenHandle::Rewind() {
    TweenState* state = State();
    if (state != nullptr && !state->Nested) {
        Engine()->RewindNode(_index);
    }
}

void TweenHandle::Play() {
    TweenState* state = State();
    if (state != nullptr && !state->Nested) {
        state->Paused = false;
    }
}

void TweenHandle::Pause() {
    TweenState* state = State();
    if (state != nullptr && !state->Nested) {
        state->Paused = true;
    }
}

// --- Tween ---------------------------------------------------------------------------------

namespace {

// Timing of a placed tween is fixed by its sequence.
void RequireTopLevel(const TweenState& state, const char* what) {
    // The sequence took delay and loops into account when it computed the item's position and its
    // own length, so a later change would no longer match them.
    if (state.Nested) {
        throw std::logic_error(std::string("tween: ") + what +
                               " cannot change once the tween is in a sequence");
    }
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* state = State()) {
        state->EaseKind = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenState* state = State()) {
        RequireTopLevel(*state, "the delay");
        state->Delay = seconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    if (TweenState* state = State()) {
        RequireTopLevel(*state, "the loops");
        // Any negative count becomes -1 (endless) and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        state->Loops = loops < 0 ? -1 : std::max(1, loops);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenState* state = State()) {
        state->Relative = relative;
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (TweenState* state = State()) {
        state->Snapping = snapping;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (State() != nullptr) {
        Node().OnComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (State() != nullptr) {
        Node().TargetId = target;
    }
    return *this;
}

// --- Sequence ------------------------------------------------------------------------------

Sequence& Sequence::Append(const Tween& tween) {
    if (State() != nullptr) {
        // The last argument is the join flag: false places at the current end, true at the last
        // appended item. The engine throws if the sequence has already run or the tween cannot be
        // placed.
        Engine()->Place(_index, tween, false);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (State() != nullptr) {
        Engine()->Place(_index, tween, true);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (State() != nullptr) {
        Engine()->PlaceCallback(_index, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (State() != nullptr) {
        Engine()->PlaceInterval(_index, seconds);
    }
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    if (TweenState* state = State()) {
        state->Delay = seconds;
    }
    return *this;
}

Sequence& Sequence::SetLoops(int loops) {
    if (TweenState* state = State()) {
        state->Loops = loops < 0 ? -1 : std::max(1, loops);
    }
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    if (State() != nullptr) {
        Node().OnComplete = std::move(callback);
    }
    return *this;
}

Sequence& Sequence::SetTarget(const void* target) {
    if (State() != nullptr) {
        Node().TargetId = target;
    }
    return *this;
}

}  // namespace engine
