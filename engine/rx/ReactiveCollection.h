#pragma once
// An ordered list whose additions are a stream. Add appends the item and then, still inside the
// call, pushes {index, item} to the add stream's subscribers (ordering and lifetime rules:
// Observable.h); the item is already in the list when they run. ObserveAdd returns the same
// stream on every call. Removals push nothing.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/detail/SubscriberList.h"

namespace engine::rx {

template <class T>
struct CollectionAddEvent {
    int Index;
    T Value;
    bool operator==(const CollectionAddEvent&) const = default;
};

template <class T>
class ReactiveCollection {
public:
    using AddEvent = CollectionAddEvent<T>;
    using const_iterator = typename std::vector<T>::const_iterator;

    ReactiveCollection() : _onAdd(detail::SubscribeTo(_addSubscribers)) {}
    ReactiveCollection(const ReactiveCollection&) = delete;
    ReactiveCollection& operator=(const ReactiveCollection&) = delete;

    /// Appends `item`, then pushes its add event.
    void Add(T item) {
        _items.push_back(std::move(item));
        const AddEvent event{Count() - 1, _items.back()};
        std::shared_ptr<detail::SubscriberList<AddEvent>> subscribers = _addSubscribers;
        subscribers->Push(event);
    }

    /// Removes the first item equal to `item`; false when there is none.
    bool Remove(const T& item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end())
            return false;
        _items.erase(it);
        return true;
    }

    /// Removes the item at `index`; throws std::out_of_range past the end.
    void RemoveAt(int index) {
        CheckIndex(index);
        _items.erase(_items.begin() + index);
    }

    int Count() const { return static_cast<int>(_items.size()); }
    bool Contains(const T& item) const {
        return std::find(_items.begin(), _items.end(), item) != _items.end();
    }

    /// The item at `index`; throws std::out_of_range past the end.
    const T& at(int index) const {
        CheckIndex(index);
        return _items[static_cast<size_t>(index)];
    }
    const T& operator[](int index) const { return at(index); }

    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }

    /// The add events: {index of the new item, the item}.
    const Observable<AddEvent>& ObserveAdd() const { return _onAdd; }

private:
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count()) {
            throw std::out_of_range("ReactiveCollection: index " + std::to_string(index) +
                                    " is out of range (count " + std::to_string(Count()) + ")");
        }
    }

    std::vector<T> _items;
    std::shared_ptr<detail::SubscriberList<AddEvent>> _addSubscribers =
        std::make_shared<detail::SubscriberList<AddEvent>>();
    Observable<AddEvent> _onAdd;
};

}  // namespace engine::rx
