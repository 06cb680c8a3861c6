#pragma once
// The subscriber list behind every source. Push walks the subscribers present when it began, in
// subscription order; subscribers added meanwhile wait for the next push, and removals during a
// push only mark the entry, which is erased once the outermost push ends. A push allocates nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subscription.h"

namespace engine::rx::detail {

template <class T>
class SubscriberList final : public SubscriberListBase {
public:
    /// Appends `sink`; the handle removes it again.
    static Subscription Add(const std::shared_ptr<SubscriberList>& list, std::shared_ptr<Sink<T>> sink) {
        list->_entries.push_back(Entry{list->_nextId, std::move(sink), false});
        return Subscription(std::weak_ptr<SubscriberListBase>(list), list->_nextId++);
    }

    void Remove(uint64_t id) override {
        for (Entry& entry : _entries) {
            if (entry.Id != id || entry.Removed)
                continue;
            entry.Removed = true;
            _hasRemoved = true;
        }
        if (_pushDepth == 0)
            EraseRemoved();
    }

    bool IsConnected(uint64_t id) const override {
        for (const Entry& entry : _entries) {
            if (entry.Id == id && !entry.Removed)
                return true;
        }
        return false;
    }

    void Push(const T& value) {
        const size_t count = _entries.size();
        PushScope scope(*this);
        for (size_t i = 0; i < count; ++i) {
            // Indexed access: a nested subscribe may grow the vector. Entries are not erased
            // while a push is under way, so the sink outlives its own call.
            if (_entries[i].Removed)
                continue;
            Sink<T>* sink = _entries[i].Target.get();
            sink->OnNext(value);
        }
    }

    size_t Count() const {
        size_t live = 0;
        for (const Entry& entry : _entries)
            live += entry.Removed ? 0 : 1;
        return live;
    }

private:
    struct Entry {
        uint64_t Id;
        std::shared_ptr<Sink<T>> Target;
        bool Removed;
    };

    class PushScope {
    public:
        explicit PushScope(SubscriberList& list) : _list(list) { ++_list._pushDepth; }
        ~PushScope() {
            if (--_list._pushDepth == 0 && _list._hasRemoved)
                _list.EraseRemoved();
        }
        PushScope(const PushScope&) = delete;
        PushScope& operator=(const PushScope&) = delete;

    private:
        SubscriberList& _list;
    };

    void EraseRemoved() {
        // Move the removed chains out first: destroying one may run a destructor that touches
        // this list (a captured object that disposes another subscription).
        std::vector<Entry> removed;
        size_t kept = 0;
        for (Entry& entry : _entries) {
            if (entry.Removed) {
                removed.push_back(std::move(entry));
            } else {
                if (&_entries[kept] != &entry)
                    _entries[kept] = std::move(entry);
                ++kept;
            }
        }
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(kept), _entries.end());
        _hasRemoved = false;
    }

    std::vector<Entry> _entries;
    uint64_t _nextId = 1;
    int _pushDepth = 0;
    bool _hasRemoved = false;
};

/// The subscribe function of a source whose subscribers live in `list`.
template <class T>
typename Observable<T>::SubscribeFunction SubscribeTo(const std::shared_ptr<SubscriberList<T>>& list) {
    return [weak = std::weak_ptr<SubscriberList<T>>(list)](std::shared_ptr<Sink<T>> sink) {
        auto strong = weak.lock();
        return strong ? SubscriberList<T>::Add(strong, std::move(sink)) : Subscription{};
    };
}

}  // namespace engine::rx::detail
