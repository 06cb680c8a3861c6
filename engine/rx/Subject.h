#pragma once
// A stream that game code pushes into by hand. OnNext reaches every current subscriber at once,
// inside the call, in subscription order (ordering and lifetime rules: Observable.h). Subscribers
// live as long as the subject. Never completed.

#include <concepts>
#include <cstddef>
#include <memory>

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/rx/detail/SubscriberList.h"

namespace engine::rx {

template <class T>
class Subject : public Observable<T> {
public:
    Subject() : Subject(std::make_shared<detail::SubscriberList<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    /// Pushes `value`; returns after every subscriber has run. Allocates nothing itself.
    void OnNext(const T& value) {
        // Held for the push, so that a subscriber may destroy the subject while it runs.
        std::shared_ptr<detail::SubscriberList<T>> subscribers = _subscribers;
        subscribers->Push(value);
    }
    void OnNext() requires std::same_as<T, Unit> { OnNext(Unit{}); }

    /// The subscriptions not yet disposed.
    size_t SubscriberCount() const { return _subscribers->Count(); }

private:
    explicit Subject(std::shared_ptr<detail::SubscriberList<T>> subscribers)
        : Observable<T>(detail::SubscribeTo(subscribers)), _subscribers(std::move(subscribers)) {}

    std::shared_ptr<detail::SubscriberList<T>> _subscribers;
};

}  // namespace engine::rx
