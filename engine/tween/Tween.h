#pragma once
// Handles to tweens and sequences. A handle is a small value that names one tween in the tween
// engine; it does not own it. Tweens play from their creation and are discarded when complete or
// killed; from then on every handle to them is inert: queries answer false/0 and controls do
// nothing. Handles stay safe after their engine is gone.
//
// Setters return the handle so tweens are built in one expression:
//     tween::Move(transform, {0, 2, -3}, 0.5f).SetEase(Ease::InOutSine).OnComplete(done);
// Controls (Kill, Rewind, Play, Pause) act on top-level tweens and sequences; a tween placed in a
// sequence is controlled through its sequence.

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class TweenEngine;
namespace detail {
struct TweenState;
struct TweenNode;
}  // namespace detail

class TweenHandle {
public:
    TweenHandle() = default;

    /// Not yet complete, killed or discarded (a rewound, paused tween is active).
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    /// Length of one loop in seconds, without the delay; 0 for an inert handle.
    float Duration() const;

    /// Ends the tween. With `complete`, it first jumps to its end state (a sequence runs its whole
    /// remaining time line at once, callbacks included) and runs its on-complete callback.
    void Kill(bool complete = false);
    /// Returns to the start state, delay included, and stays paused until Play.
    void Rewind();
    void Play();
    void Pause();

    bool operator==(const TweenHandle&) const = default;

protected:
    TweenHandle(const TweenEngine& engine, uint32_t index, uint32_t generation);
    /// The tween's per-frame state while it is active, else nullptr.
    detail::TweenState* State() const;
    /// The rest of the tween; only while State() is not null.
    detail::TweenNode& Node() const;
    TweenEngine* Engine() const;

    uint32_t _engineSerial = 0;
    uint32_t _index = 0;
    uint32_t _generation = 0;

    friend class TweenEngine;
};

/// One tween of one property.
class Tween : public TweenHandle {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    /// Seconds before the tween starts; in a sequence the delay shifts where the tween is placed
    /// (set it before placing the tween).
    Tween& SetDelay(float seconds);
    /// Number of plays, each restarting from the start value; -1 = endless.
    Tween& SetLoops(int loops);
    /// The end value becomes the value read when the tween starts plus the given amount.
    Tween& SetRelative(bool relative = true);
    /// Round written positions and floats to whole numbers (off by default).
    Tween& SetSnapping(bool snapping);
    /// Runs once, when the tween completes (not when it is killed without completing).
    Tween& OnComplete(std::function<void()> callback);
    /// The identity that kill-by-target matches, replacing the one of the tween's kind.
    Tween& SetTarget(const void* target);

private:
    using TweenHandle::TweenHandle;
    friend class TweenEngine;
};

/// A time line of tweens and callbacks. Its own time runs linearly; nested tweens keep their eases.
/// Items are placed while the sequence is built, before its first update.
class Sequence : public TweenHandle {
public:
    Sequence() = default;

    /// Places `tween` at the current end (shifted by its delay). The tween leaves the top level:
    /// from now on it plays only as part of this sequence.
    Sequence& Append(const Tween& tween);
    /// Places `tween` at the position of the last appended item (tween, callback or interval).
    Sequence& Join(const Tween& tween);
    /// Places `callback` at the current end. Callbacks at one position run in the order placed.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Extends the end by `seconds`.
    Sequence& AppendInterval(float seconds);

    Sequence& SetDelay(float seconds);
    /// Number of plays of the whole time line, each restarting at its beginning; -1 = endless.
    Sequence& SetLoops(int loops);
    Sequence& OnComplete(std::function<void()> callback);
    /// A sequence has no target unless given one here.
    Sequence& SetTarget(const void* target);

private:
    using TweenHandle::TweenHandle;
    friend class TweenEngine;
};

}  // namespace engine
