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
// do not receive that element. Delay and DelayFrame hand elements to the StreamScheduler, which
// delivers them later on the frame loop (timing rules in StreamScheduler.h).
//
// Lifetime: the source owns every chain subscribed to it. The chains, with the callbacks and the
// state they captured, live until the subscription is disposed or the source is destroyed, so a
// source held by a component ends its subscriptions with that component's scene. Delayed elements
// still pending then are dropped. A callback that refers to an object which may die before the
// source must check for it (capture an engine::Ref and test it) or dispose its subscription.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/rx/StreamScheduler.h"
#include "engine/rx/Subscription.h"

namespace engine::rx {

/// The receiving end of a stream stage.
template <class T>
class Sink {
public:
    virtual ~Sink() = default;
    virtual void OnNext(const T& value) = 0;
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

/// A delayed element; holds its receiver weakly so that it dies with the chain.
template <class T>
class DelayedElement final : public StreamScheduler::Item {
public:
    DelayedElement(std::weak_ptr<Sink<T>> receiver, T value)
        : _receiver(std::move(receiver)), _value(std::move(value)) {}
    bool Expired() const override { return _receiver.expired(); }
    void Deliver() override {
        if (auto receiver = _receiver.lock())
            receiver->OnNext(_value);
    }

private:
    std::weak_ptr<Sink<T>> _receiver;
    T _value;
};

template <class T>
class DelaySink final : public Sink<T> {
public:
    DelaySink(std::shared_ptr<Sink<T>> next, float seconds) : _next(std::move(next)), _seconds(seconds) {}
    void OnNext(const T& value) override {
        StreamScheduler::Current().ScheduleAfterSeconds(_seconds,
                                                        std::make_unique<DelayedElement<T>>(_next, value));
    }

private:
    std::shared_ptr<Sink<T>> _next;
    float _seconds;
};

template <class T>
class DelayFrameSink final : public Sink<T> {
public:
    DelayFrameSink(std::shared_ptr<Sink<T>> next, int frames) : _next(std::move(next)), _frames(frames) {}
    void OnNext(const T& value) override {
        StreamScheduler::Current().ScheduleAfterFrames(_frames,
                                                       std::make_unique<DelayedElement<T>>(_next, value));
    }

private:
    std::shared_ptr<Sink<T>> _next;
    int _frames;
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
        return source.Subscribe(std::make_shared<detail::DelaySink<T>>(std::move(next), seconds));
    });
}

template <class T>
Observable<T> Observable<T>::DelayFrame(int frames) const {
    if (frames < 0)
        throw std::invalid_argument("Observable::DelayFrame: the frame count is negative");
    return Observable([source = *this, frames](std::shared_ptr<Sink<T>> next) {
        return source.Subscribe(std::make_shared<detail::DelayFrameSink<T>>(std::move(next), frames));
    });
}

}  // namespace engine::rx
