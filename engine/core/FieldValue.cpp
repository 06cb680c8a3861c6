/*
 * Names, reads and searches serialized values, and builds the path that a FieldError reports.
 * Loaders add their own step while the error unwinds, so the path grows from the innermost value
 * outwards.
 */
#include "engine/core/FieldValue.h"

namespace engine {

std::string_view FieldValue::KindName() const {
    // The case numbers are positions in the Data variant, so a change to its list of types must be
    // matched here.
    switch (Data.index()) {
        case 0:
            return "null";
        case 1:
            return "bool";
        case 2:
        case 3:
            return "number";
        case 4:
            return "string";
        case 5:
            return "list";
        case 6:
            return "object";
        default:
            return "reference";
    }
}

double FieldValue::NumberOr(double fallback) const {
    if (auto* i = As<int64_t>())
        return static_cast<double>(*i);
    if (auto* d = As<double>())
        return *d;
    return fallback;
}

const FieldValue* FieldValue::Find(std::string_view key) const {
    if (auto* map = As<FieldMap>()) {
        for (const auto& [name, value] : *map) {
            if (name == key)
                return &value;
        }
    }
    return nullptr;
}

// A step placed before an index takes no dot: "[3]", then "items", then "Door" gives
// "Door.items[3]".
void FieldError::Prepend(std::string_view step) {
    if (_path.empty()) {
        _path = std::string(step);
    } else if (!_path.empty() && _path.front() == '[') {
        _path = std::string(step) + _path;
    } else {
        _path = std::string(step) + "." + _path;
    }
    _message = _path + ": " + _reason;
}

}  // namespace engine
