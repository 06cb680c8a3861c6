#pragma once
// Observable streams and their operators.
//
// An Observable<T> is a cheap, copyable description of a stream: its source (a Subject,
// ReactiveProperty or ReactiveCollection) and the operators applied to it. Subscribing builds one
// private chain of operator stages ending in the subscriber's callback; each element goes through
// its chain on its own.
//
//   keyboard.OnKeyClicked.Where([&](KeyCode code) { return code == Code(); })
//       .Subscribe([&](KeyCode) { IsPressed.SetValue(true); });
//
// Ordering: a push reaches the current subscribers synchronously, inside the pushing call, in
// subscription order; a subscriber added during a push does not receive that push; a push made
// from a subscriber runs at once, nested in the push under way. A throw from a subscriber
// propagates to the pushing call (whose engine callback is guarded), and the subscribers after it
// do not receive that element. Delay and DelayFrame keep each element in their stage and have the
// StreamScheduler deliver it later on the frame loop (timing rules in StreamScheduler.h).
//
// Lifetime: the source owns every chain subscribed to it. The chains, with the callbacks and the
// state they captured, live until the subscription is disposed or the source is destroyed, so a
// source held by a component ends its subscriptions with that component's scene. Delayed elements
// still pending then are dropped. A callback that refers to a component which may die before the
// source subscribes with that component as its owner: Subscribe(owner, onNext) ends the
// subscription (and drops its pending delayed elements) when the owner is destroyed or removed,
// so neither its operators nor its callback run after that.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/Component.h"
#include "engine/rx/StreamScheduler.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/detail/PendingSlots.h"

namespace engine::rx {

/// The receiving end of a stream stage.
template <class T>
class Sink {
public:
    virtual ~Sink() = default;
    virtual void OnNext(const T& value) = 0;
    /// The same, with an element the caller gives up (a delay stage passing on what it held), so
    /// that a stage which keeps elements takes it without a copy.
    virtual void OnNextOwned(T&& value) { OnNext(value); }
};

/// One element of Pairwise: the value before and the value just pushed.
template <class T>
struct Pair {
    T Previous;
    T Current;
    bool operator==(const Pair&) const = default;
};

template <class T>
class Observable {
public:
    using SubscribeFunction = std::function<Subscription(std::shared_ptr<Sink<T>>)>;

    /// A stream that never pushes.
    Observable() = default;
    explicit Observable(SubscribeFunction subscribe) : _subscribe(std::move(subscribe)) {}

    /// Subscribes `onNext` (throws std::invalid_argument when empty). A source that no longer
    /// exists yields a handle that ends nothing.
    Subscription Subscribe(std::function<void(const T&)> onNext) const;
    /// Subscribes `onNext` for as long as `owner` lives (Component::KeepUntilDestroyed).
    Subscription Subscribe(Component& owner, std::function<void(const T&)> onNext) const {
        Subscription subscription = Subscribe(std::move(onNext));
        owner.KeepUntilDestroyed(Subscription(subscription).ToConnection());
        return subscription;
    }
    Subscription Subscribe(std::shared_ptr<Sink<T>> sink) const {
        return _subscribe ? _subscribe(std::move(sink)) : Subscription{};
    }

    /// Passes the elements for which `predicate` holds, evaluated as each element passes.
    /// The operators throw std::invalid_argument for an empty predicate or a negative or
    /// not-a-number delay.
    Observable Where(std::function<bool(const T&)> predicate) const;
    /// Pairs each element with the one before it; the first element after subscribing only starts
    /// the pairing.
    Observable<Pair<T>> Pairwise() const;
    /// Delivers each element `seconds` (>= 0) of scaled game time later.
    Observable Delay(float seconds) const;
    /// Delivers each element `frames` (>= 0) frames later (0: in this frame's delay phase if still
    /// ahead, else the next frame's).
    Observable DelayFrame(int frames) const;

private:
    SubscribeFunction _subscribe;
};

namespace detail {

template <class T>
class CallbackSink final : public Sink<T> {
public:
    explicit CallbackSink(std::function<void(const T&)> onNext) : _onNext(std::move(onNext)) {}
    void OnNext(const T& value) override { _onNext(value); }

private:
    std::function<void(const T&)> _onNext;
};

template <class T>
class WhereSink final : public Sink<T> {
public:
    WhereSink(std::shared_ptr<Sink<T>> next, std::function<bool(const T&)> predicate)
        : _next(std::move(next)), _predicate(std::move(predicate)) {}
    void OnNext(const T& value) override {
        if (_predicate(value))
            _next->OnNext(value);
    }

private:
    std::shared_ptr<Sink<T>> _next;
    std::function<bool(const T&)> _predicate;
};

template <class T>
class PairwiseSink final : public Sink<T> {
public:
    explicit PairwiseSink(std::shared_ptr<Sink<Pair<T>>> next) : _next(std::move(next)) {}
    void OnNext(const T& value) override {
        if (!_previous) {
            _previous.emplace(value);
            return;
        }
        // Store before passing on, so that a nested push pairs with this value.
        Pair<T> pair{std::exchange(*_previous, value), value};
        _next->OnNext(pair);
    }

private:
    std::shared_ptr<Sink<Pair<T>>> _next;
    std::optional<T> _previous;
};

/// A delay stage, by game time or by frames. It keeps its pending values in slots of its own and
/// hands the scheduler only a weak reference to itself with the slot number, so that the values die
/// with the chain and a delay in steady use allocates nothing.
template <class T>
class DelayStage final : public Sink<T>,
                         public StreamScheduler::Receiver,
                         public std::enable_shared_from_this<DelayStage<T>> {
public:
    enum class Measure { Seconds, Frames };

    DelayStage(std::shared_ptr<Sink<T>> next, Measure unit, double amount)
        : _next(std::move(next)), _unit(unit), _amount(amount) {}

    void OnNext(const T& value) override { Keep(value); }
    void OnNextOwned(T&& value) override { Keep(std::move(value)); }
    void Deliver(uint32_t slot) override {
        // Out of the slot first: the element may come back into this stage, nested.
        _next->OnNextOwned(_pending.Take(slot));
    }
    void Drop(uint32_t slot) override { (void)_pending.Take(slot); }

private:
    template <class Value>
    void Keep(Value&& value) {
        StreamScheduler& scheduler = StreamScheduler::Current();
        const uint32_t slot = _pending.Store(std::forward<Value>(value));
        try {
            if (_unit == Measure::Seconds)
                scheduler.ScheduleAfterSeconds(_amount, this->weak_from_this(), slot);
            else
                scheduler.ScheduleAfterFrames(static_cast<int64_t>(_amount), this->weak_from_this(), slot);
        } catch (...) {
            (void)_pending.Take(slot);
            throw;
        }
    }

    std::shared_ptr<Sink<T>> _next;
    Measure _unit;
    double _amount;  // seconds of game time, or a whole number of frames
    PendingSlots<T> _pending;
};

}  // namespace detail

template <class T>
Subscription Observable<T>::Subscribe(std::function<void(const T&)> onNext) const {
    if (!onNext)
        throw std::invalid_argument("Observable::Subscribe: the callback is empty");
    return Subscribe(std::make_shared<detail::CallbackSink<T>>(std::move(onNext)));
}

template <class T>
Observable<T> Observable<T>::Where(std::function<bool(const T&)> predicate) const {
    if (!predicate)
        throw std::invalid_argument("Observable::Where: the predicate is empty");
    return Observable([source = *this, predicate = std::move(predicate)](std::shared_ptr<Sink<T>> next) {
        return source.Subscribe(std::make_shared<detail::WhereSink<T>>(std::move(next), predicate));
    });
}

template <class T>
Observable<Pair<T>> Observable<T>::Pairwise() const {
    return Observable<Pair<T>>([source = *this](std::shared_ptr<Sink<Pair<T>>> next) {
        return source.Subscribe(std::make_shared<detail::PairwiseSink<T>>(std::move(next)));
    });
}

template <class T>
Observable<T> Observable<T>::Delay(float seconds) const {
    if (!(seconds >= 0))
        throw std::invalid_argument("Observable::Delay: the delay is negative or not a number");
    return Observable([source = *this, seconds](std::shared_ptr<Sink<T>> next) {
        return source.Subscribe(std::make_shared<detail::DelayStage<T>>(
            std::move(next), detail::DelayStage<T>::Measure::Seconds, seconds));
    });
}

template <class T>
Observable<T> Observable<T>::DelayFrame(int frames) const {
    if (frames < 0)
        throw std::invalid_argument("Observable::DelayFrame: the frame count is negative");
    return Observable([source = *this, frames](std::shared_ptr<Sink<T>> next) {
        return source.Subscribe(std::make_shared<detail::DelayStage<T>>(
            std::move(next), detail::DelayStage<T>::Measure::Frames, frames));
    });
}

}  // namespace engine::rx
