#pragma once
// The registry of component and data-asset types: the one place that knows type names. Scene and
// asset files name types by their qualified C++ name; template copies make new instances by type.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace engine {

class TypeRegistry {
public:
    struct Entry {
        std::string Name;
        std::type_index Type;
        std::function<std::unique_ptr<Object>()> Create;
        /// Whether an object is an instance of this type (subtypes included).
        bool (*IsInstance)(const Object&);
    };

    template <class T>
    static bool Register() {
        Add(Entry{std::string(TypeName<T>()), typeid(T), [] { return std::unique_ptr<Object>(new T()); },
                  [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; }});
        return true;
    }

    static const Entry* Find(std::string_view name);
    static const Entry* Find(std::type_index type);
    static const std::vector<Entry>& Entries();

private:
    static void Add(Entry entry);
};

}  // namespace engine

/// Registers a component or data-asset type at start-up; place it in the type's source file.
#define ENGINE_REGISTER_TYPE(...)                                                   \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegistered_, __LINE__) = \
        ::engine::TypeRegistry::Register<__VA_ARGS__>()
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
