#pragma once
// A value that is also a stream of its changes. A new subscriber receives the current value at
// once, inside Subscribe; afterwards every change reaches the subscribers as a Subject's push
// does (ordering and lifetime rules: Observable.h). Assigning the value already held pushes
// nothing. Each subscriber receives a copy of the value taken when its push began.

#include <concepts>
#include <memory>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/detail/SubscriberList.h"

namespace engine::rx {

template <std::equality_comparable T>
class ReactiveProperty : public Observable<T> {
public:
    ReactiveProperty() requires std::default_initializable<T> : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : ReactiveProperty(std::make_shared<Core>(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return _core->Value; }

    /// Stores `value` and pushes it, unless it equals the value held.
    void SetValue(T value) {
        if (_core->Value == value)
            return;
        _core->Value = std::move(value);
        std::shared_ptr<Core> core = _core;  // a subscriber may destroy the property
        // A copy: a subscriber that assigns again must not change what the later ones receive.
        const T pushed = core->Value;
        core->Subscribers->Push(pushed);
    }

private:
    struct Core {
        explicit Core(T initial) : Value(std::move(initial)) {}
        T Value;
        std::shared_ptr<detail::SubscriberList<T>> Subscribers =
            std::make_shared<detail::SubscriberList<T>>();
    };

    explicit ReactiveProperty(std::shared_ptr<Core> core)
        : Observable<T>(SubscribeTo(core)), _core(std::move(core)) {}

    static typename Observable<T>::SubscribeFunction SubscribeTo(const std::shared_ptr<Core>& core) {
        return [weak = std::weak_ptr<Core>(core)](std::shared_ptr<Sink<T>> sink) {
            auto strong = weak.lock();
            if (!strong)
                return Subscription{};
            Subscription subscription = detail::SubscriberList<T>::Add(strong->Subscribers, sink);
            const T current = strong->Value;
            sink->OnNext(current);
            return subscription;
        };
    }

    std::shared_ptr<Core> _core;
};

}  // namespace engine::rx
