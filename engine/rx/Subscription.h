#pragma once
// The handle of one subscription. Streams in this module are never completed, and game code
// normally never disposes: a subscription lives as long as the source it was made on (see
// Observable.h for the lifetime rule). Dropping the handle does not end the subscription.

#include <cstdint>
#include <memory>

namespace engine::rx {

namespace detail {

/// What a subscription is removed from; implemented by the sources' subscriber lists.
class SubscriberListBase {
public:
    virtual ~SubscriberListBase() = default;
    virtual void Remove(uint64_t id) = 0;
};

}  // namespace detail

class Subscription {
public:
    /// A handle that ends nothing (a subscription made on a source that no longer exists).
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SubscriberListBase> list, uint64_t id)
        : _list(std::move(list)), _id(id) {}

    /// Ends the subscription: no further push reaches it, and delayed elements still pending for it
    /// are dropped. Safe to call during a push, more than once, and after the source is gone.
    void Dispose() {
        if (auto list = _list.lock())
            list->Remove(_id);
        _list.reset();
    }

private:
    std::weak_ptr<detail::SubscriberListBase> _list;
    uint64_t _id = 0;
};

}  // namespace engine::rx
