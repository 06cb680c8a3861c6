#pragma once
// Editor-bindable callback lists. Scene files bind listeners (a target object and the name of a public
// method without arguments); code adds listeners at run time. Invoke runs the bound listeners first,
// then the added ones, each in the order added. A listener whose target has been destroyed is skipped.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class CallbackList {
public:
    using Listener = std::function<void(Args...)>;

    /// A listener bound in a scene file.
    struct Binding {
        Ref<Object> Target;
        std::string Method;
        std::function<void()> Call;
    };

    void AddListener(Listener listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    void AddBinding(Binding binding) { _bindings.push_back(std::move(binding)); }
    const std::vector<Binding>& Bindings() const { return _bindings; }
    size_t ListenerCount() const { return _bindings.size() + _listeners.size(); }

    /// Runs every listener; a listener added during the call runs from the next call on.
    /// A throwing listener stops the call (the engine's guard around the caller logs it).
    void Invoke(Args... args) const {
        const size_t bindings = _bindings.size();
        for (size_t i = 0; i < bindings; ++i) {
            if (_bindings[i].Target && _bindings[i].Call)
                _bindings[i].Call();
        }
        const size_t listeners = _listeners.size();
        for (size_t i = 0; i < listeners; ++i) {
            if (_listeners[i])
                _listeners[i](args...);
        }
    }

private:
    std::vector<Binding> _bindings;
    std::vector<Listener> _listeners;
};

/// A callback-list field that may also hold none: raising a none list does nothing.
template <class... Args>
using CallbackListField = std::shared_ptr<CallbackList<Args...>>;

template <class... Args>
CallbackListField<Args...> MakeCallbackList() {
    return std::make_shared<CallbackList<Args...>>();
}

/// Raises `list` unless the field holds none.
template <class... Args>
void Raise(const CallbackListField<Args...>& list, Args... args) {
    if (list)
        list->Invoke(args...);
}

}  // namespace engine
