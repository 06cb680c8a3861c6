#pragma once
// Plain multicast static callbacks: any number of entries, called in the order added. Calling an
// empty delegate does nothing (callers test HasEntries where the answer matters).

#include <functional>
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
        _entries.push_back({_nextHandle, std::move(function)});
        return _nextHandle++;
    }
    void Remove(Handle handle) {
        std::erase_if(_entries, [handle](const Entry& e) { return e.handle == handle; });
    }
    void Clear() { _entries.clear(); }
    bool HasEntries() const { return !_entries.empty(); }
    size_t Count() const { return _entries.size(); }

    /// Calls every entry on a copy of the list (entries may change it); a throwing entry stops
    /// the rest. Returns the last entry's answer, or R{} when there is none.
    R Invoke(Args... args) const {
        const auto entries = _entries;
        if constexpr (std::is_void_v<R>) {
            for (const auto& e : entries)
                e.function(args...);
        } else {
            R result{};
            for (const auto& e : entries)
                result = e.function(args...);
            return result;
        }
    }

private:
    struct Entry {
        Handle handle;
        Function function;
    };
    std::vector<Entry> _entries;
    Handle _nextHandle = 1;
};

}  // namespace engine
