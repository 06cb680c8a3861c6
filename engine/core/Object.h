#pragma once
// The root of every engine object: scene objects, components and assets. An object has a name and
// a liveness token that weak references (Ref.h) test; destroying an object clears the token at once.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// False once the object has been destroyed (even before its memory is released).
    bool IsAlive() const { return *_alive; }
    const std::shared_ptr<bool>& AliveToken() const { return _alive; }

    /// The qualified name of the object's dynamic type.
    virtual std::string_view TypeName() const = 0;
    /// Default text form, used in log lines: "<name> (<type name>)".
    virtual std::string ToString() const;

protected:
    /// Marks the object destroyed: every reference to it is absent from now on.
    void MarkDestroyed() { *_alive = false; }

private:
    std::string _name;
    std::shared_ptr<bool> _alive;
};

}  // namespace engine

/// Implements Object::TypeName for a class; place it in the class body.
#define ENGINE_OBJECT_TYPE(Type)                 \
    std::string_view TypeName() const override { \
        return ::engine::TypeName<Type>();       \
    }
