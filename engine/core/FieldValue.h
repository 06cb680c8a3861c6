#pragma once
// A neutral tree of serialized values: what a scene or asset file holds for one field, after
// references have been resolved to objects. Files (engine/assets) and template copies both go
// through it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Object;
struct FieldValue;

using FieldList = std::vector<FieldValue>;
/// Named entries in file order: a component's fields, a struct, or a map with text keys.
using FieldMap = std::vector<std::pair<std::string, FieldValue>>;

/// A reference to an engine object (scene object, component or asset); null is none.
struct ObjectLink {
    Object* Target = nullptr;
};

struct FieldValue {
    std::variant<std::monostate, bool, int64_t, double, std::string, FieldList, FieldMap, ObjectLink> Data;

    FieldValue() = default;
    template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, FieldValue>>>
    FieldValue(T&& value)  // NOLINT(google-explicit-constructor): values convert implicitly
        : Data(std::forward<T>(value)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(Data); }
    bool IsNumber() const {
        return std::holds_alternative<int64_t>(Data) || std::holds_alternative<double>(Data);
    }
    template <class T>
    const T* As() const {
        return std::get_if<T>(&Data);
    }
    /// The kind's name, for error messages.
    std::string_view KindName() const;
    double NumberOr(double fallback) const;
    /// The entry named `key` of a map, or nullptr.
    const FieldValue* Find(std::string_view key) const;
};

/// A field value that does not fit its field. `Path()` leads from the field to the bad value.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(const std::string& reason)
        : std::runtime_error(reason), _reason(reason), _message(reason) {}
    /// Adds an outer step ("name" or "[3]") in front of the path.
    void Prepend(std::string_view step);
    const std::string& Path() const { return _path; }
    const std::string& Reason() const { return _reason; }
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _reason, _path, _message;
};

}  // namespace engine
