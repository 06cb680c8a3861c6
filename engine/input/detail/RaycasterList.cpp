/*
 * Holds raycasters in priority order and offers pointer events to them, while letting them change
 * the list as they run. Add and Disconnect check _dispatching: during a dispatch they park new
 * entries or zero ids, and Settle applies both once it ends.
 */
#include "engine/input/detail/RaycasterList.h"

#include <algorithm>
#include <utility>

#include "engine/core/Guard.h"

namespace engine::detail {

uint64_t RaycasterList::Add(int priority, Raycaster raycaster) {
    const uint64_t id = _nextId++;
    Entry entry{id, priority, std::move(raycaster)};
    if (_dispatching)
        _added.push_back(std::move(entry));
    else
        Insert(std::move(entry));
    return id;
}

void RaycasterList::Insert(Entry entry) {
    // Stopping at the first strictly lower priority keeps equal ones in the order added: with 200
    // and 100 present, another 200 goes between them.
    const auto at = std::find_if(_entries.begin(), _entries.end(),
                                 [&](const Entry& e) { return e.Priority < entry.Priority; });
    _entries.insert(at, std::move(entry));
}

void RaycasterList::Disconnect(uint64_t id) {
    // An entry added and dropped within one dispatch is still in _added, so both lists are
    // searched.
    for (auto* list : {&_entries, &_added}) {
        for (Entry& entry : *list) {
            if (entry.Id == id)
                entry.Id = 0;
        }
    }
    if (!_dispatching)
        Settle();
}

bool RaycasterList::IsConnected(uint64_t id) const {
    for (const auto* list : {&_entries, &_added}) {
        for (const Entry& entry : *list) {
            if (entry.Id == id)
                return true;
        }
    }
    return false;
}

void RaycasterList::Settle() {
    std::erase_if(_entries, [](const Entry& e) { return e.Id == 0; });
    for (Entry& entry : std::exchange(_added, {})) {
        if (entry.Id != 0)
            Insert(std::move(entry));
    }
}

void RaycasterList::Dispatch(const PointerEvent& event) {
    struct Scope {
        RaycasterList& List;
        explicit Scope(RaycasterList& list) : List(list) { List._dispatching = true; }
        // Runs on the early return for a consumed press as well, so parked changes are applied
        // however the loop ends.
        ~Scope() {
            List._dispatching = false;
            List.Settle();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    } scope(*this);
    // Nothing is inserted into _entries while dispatching, so references stay valid.
    for (Entry& entry : _entries) {
        if (entry.Id == 0)
            continue;
        bool consumed = false;
        Guarded("Pointer raycaster", [&] { consumed = entry.Function(event); });
        if (consumed && event.Phase == PointerPhase::Down)
            return;
    }
}

}  // namespace engine::detail
