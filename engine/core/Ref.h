#pragma once
// engine::Ref<T>: a weak, nullable reference to an engine object. `if (ref)` is the engine's absence
// test: true only while the object exists and has not been destroyed. Using an absent reference
// throws MissingReferenceError, so a missing reference faults only the callback it happens in.

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): none converts implicitly
    Ref(T* object) {        // NOLINT(google-explicit-constructor)
        if (object) {
            _ptr = object;
            _alive = AsObject(object)->AliveToken();
        }
    }
    Ref(T& object) : Ref(&object) {}  // NOLINT(google-explicit-constructor)
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _ptr(other.Raw()), _alive(other.Token()) {}  // NOLINT

    explicit operator bool() const { return _ptr && _alive && *_alive; }
    bool IsPresent() const { return static_cast<bool>(*this); }

    T& Get() const {
        if (!*this) {
            throw MissingReferenceError(_ptr ? "The " + std::string(engine::TypeName<T>()) +
                                                   " has been destroyed but is still being accessed"
                                             : "The " + std::string(engine::TypeName<T>()) +
                                                   " reference is not assigned");
        }
        return *_ptr;
    }
    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }

    /// The pointer without the absence test; may dangle once the object is destroyed. For identity only.
    T* Raw() const { return _ptr; }
    /// The pointer if present, else nullptr.
    T* TryGet() const { return *this ? _ptr : nullptr; }
    const std::shared_ptr<bool>& Token() const { return _alive; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(*this ? dynamic_cast<U*>(_ptr) : nullptr);
    }

    /// Identity: two references are equal when they name the same object, or are both absent.
    friend bool operator==(const Ref& a, const Ref& b) { return a.TryGet() == b.TryGet(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    static const Object* AsObject(const T* p) { return static_cast<const Object*>(p); }

    T* _ptr = nullptr;
    std::shared_ptr<bool> _alive;
};

}  // namespace engine
