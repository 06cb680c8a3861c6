#pragma once
// Public methods without arguments, registered by name so that scene files can bind them to
// callback lists ("target component, method name").

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

class MethodRegistry {
public:
    using Invoker = std::function<void(Object&)>;
    using Matcher = bool (*)(Object&);

    static void Register(std::string name, Matcher matches, Invoker invoke);
    /// A call of `name` on `target`, or an empty function when its type has no such method.
    static std::function<void()> Bind(Object& target, std::string_view name);
};

/// Registers T::method under `name`; call it from a static initializer of T's source file.
template <class T>
bool RegisterMethod(std::string name, void (T::*method)()) {
    MethodRegistry::Register(
        std::move(name), [](Object& o) { return dynamic_cast<T*>(&o) != nullptr; },
        [method](Object& o) { (dynamic_cast<T&>(o).*method)(); });
    return true;
}

}  // namespace engine
