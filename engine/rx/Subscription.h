#pragma once
// The handle of one subscription. Streams in this module are never completed, and game code
// normally never disposes: a subscription lives as long as the source it was made on (see
// Observable.h for the lifetime rule), or as long as its owner (Observable::Subscribe(owner, ...)).
// Dropping the handle does not end the subscription; ToConnection gives one that does.

#include <cstdint>
#include <memory>

#include "engine/core/Signal.h"

namespace engine::rx {

namespace detail {

/// What a subscription is removed from; implemented by the sources' subscriber lists. It is a
/// slot list, so a subscription can become an engine::Connection.
class SubscriberListBase : public engine::detail::SlotListBase {
public:
    virtual void Remove(uint64_t id) = 0;
    void Disconnect(uint64_t id) final { Remove(id); }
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

    /// A connection that disposes this subscription when dropped (to keep in a component with
    /// KeepUntilDestroyed, or as a member).
    [[nodiscard]] Connection ToConnection() && {
        Connection connection(std::weak_ptr<engine::detail::SlotListBase>(_list), _id);
        _list.reset();
        return connection;
    }

private:
    std::weak_ptr<detail::SubscriberListBase> _list;
    uint64_t _id = 0;
};

}  // namespace engine::rx
