#pragma once
// Plain multicast static callbacks with an answer: any number of entries, called in the order
// added; the last entry's answer is the delegate's. This is the callback field that the SDK
// services' static API is specified with (an analytics call answered by whichever SDK is
// attached). Listener lists in engine code use Signal (Signal.h) instead; a delegate keeps integer
// handles because its entries are added and removed by name-less static calls.
//
// Calling an empty delegate does nothing (callers test HasEntries where the answer matters).
// Invoke copies nothing: an entry added while it runs is called from the next Invoke on, and one
// removed while it runs is skipped if it has not run yet.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;
    using Handle = int;

    Handle Add(Function function) {
        _entries.push_back({_nextHandle, std::make_unique<Function>(std::move(function))});
        return _nextHandle++;
    }
    void Remove(Handle handle) {
        for (Entry& entry : _entries) {
            if (entry.handle == handle)
                entry.handle = 0;
        }
        EraseRemoved();
    }
    void Clear() {
        for (Entry& entry : _entries)
            entry.handle = 0;
        EraseRemoved();
    }
    bool HasEntries() const { return Count() > 0; }
    size_t Count() const {
        size_t live = 0;
        for (const Entry& entry : _entries)
            live += entry.handle != 0 ? 1 : 0;
        return live;
    }

    /// Calls every entry; a throwing entry stops the rest. Returns the last entry's answer, or R{}
    /// when there is none.
    R Invoke(Args... args) const {
        const size_t count = _entries.size();
        InvokeScope scope(*this);
        if constexpr (std::is_void_v<R>) {
            for (size_t i = 0; i < count; ++i) {
                if (_entries[i].handle != 0)
                    (*_entries[i].function)(args...);
            }
        } else {
            R result{};
            for (size_t i = 0; i < count; ++i) {
                if (_entries[i].handle != 0)
                    result = (*_entries[i].function)(args...);
            }
            return result;
        }
    }

private:
    struct Entry {
        Handle handle;  // 0 once removed
        // Boxed: an entry that adds another may grow the vector while it runs.
        std::unique_ptr<Function> function;
    };
    struct InvokeScope {
        explicit InvokeScope(const Delegate& target) : Target(target) { ++Target._invokeDepth; }
        ~InvokeScope() {
            --Target._invokeDepth;
            Target.EraseRemoved();
        }
        InvokeScope(const InvokeScope&) = delete;
        InvokeScope& operator=(const InvokeScope&) = delete;
        const Delegate& Target;
    };
    void EraseRemoved() const {
        if (_invokeDepth == 0)
            std::erase_if(_entries, [](const Entry& e) { return e.handle == 0; });
    }

    // Mutable: a const Invoke erases what its entries removed once it has ended.
    mutable std::vector<Entry> _entries;
    Handle _nextHandle = 1;
    mutable int _invokeDepth = 0;
};

}  // namespace engine
