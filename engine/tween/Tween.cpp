#include "engine/tween/Tween.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/tween/TweenEngine.h"

namespace engine {

using detail::TweenNode;

TweenHandle::TweenHandle(const TweenEngine& engine, uint32_t index, uint32_t generation)
    : _engineSerial(engine._serial), _index(index), _generation(generation) {}

TweenEngine* TweenHandle::Engine() const {
    return _engineSerial == 0 ? nullptr : TweenEngine::FindBySerial(_engineSerial);
}

TweenNode* TweenHandle::Node() const {
    TweenEngine* engine = Engine();
    return engine == nullptr ? nullptr : engine->Resolve(_index, _generation);
}

bool TweenHandle::IsActive() const {
    return Node() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenNode* node = Node();
    return node != nullptr && !node->Paused;
}

float TweenHandle::Duration() const {
    const TweenNode* node = Node();
    return node == nullptr ? 0.0f : node->Duration;
}

void TweenHandle::Kill(bool complete) {
    TweenNode* node = Node();
    if (node == nullptr || node->Nested) {
        return;
    }
    TweenEngine& engine = *Engine();
    if (complete) {
        TweenEngine::BusyScope busy(engine._depth);
        engine.Finish(*node);
    } else {
        engine.Discard(*node);
    }
    engine.ReleaseIfIdle();
}

void TweenHandle::Rewind() {
    TweenNode* node = Node();
    if (node != nullptr && !node->Nested) {
        Engine()->RewindNode(*node);
    }
}

void TweenHandle::Play() {
    TweenNode* node = Node();
    if (node != nullptr && !node->Nested) {
        node->Paused = false;
    }
}

void TweenHandle::Pause() {
    TweenNode* node = Node();
    if (node != nullptr && !node->Nested) {
        node->Paused = true;
    }
}

// --- Tween ---------------------------------------------------------------------------------

namespace {

// Timing of a placed tween is fixed by its sequence.
void RequireTopLevel(const TweenNode& node, const char* what) {
    if (node.Nested) {
        throw std::logic_error(std::string("tween: ") + what +
                               " cannot change once the tween is in a sequence");
    }
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (TweenNode* node = Node()) {
        node->EaseKind = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenNode* node = Node()) {
        RequireTopLevel(*node, "the delay");
        node->Delay = seconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    if (TweenNode* node = Node()) {
        RequireTopLevel(*node, "the loops");
        node->Loops = loops < 0 ? -1 : std::max(1, loops);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenNode* node = Node()) {
        node->Relative = relative;
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (TweenNode* node = Node()) {
        node->Snapping = snapping;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenNode* node = Node()) {
        node->OnComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (TweenNode* node = Node()) {
        node->TargetId = target;
    }
    return *this;
}

// --- Sequence ------------------------------------------------------------------------------

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenNode* node = Node()) {
        Engine()->Place(*node, tween, false);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenNode* node = Node()) {
        Engine()->Place(*node, tween, true);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenNode* node = Node()) {
        Engine()->PlaceCallback(*node, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenNode* node = Node()) {
        Engine()->PlaceInterval(*node, seconds);
    }
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    if (TweenNode* node = Node()) {
        node->Delay = seconds;
    }
    return *this;
}

Sequence& Sequence::SetLoops(int loops) {
    if (TweenNode* node = Node()) {
        node->Loops = loops < 0 ? -1 : std::max(1, loops);
    }
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    if (TweenNode* node = Node()) {
        node->OnComplete = std::move(callback);
    }
    return *this;
}

Sequence& Sequence::SetTarget(const void* target) {
    if (TweenNode* node = Node()) {
        node->TargetId = target;
    }
    return *this;
}

}  // namespace engine
