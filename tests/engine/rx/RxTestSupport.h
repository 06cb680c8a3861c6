#pragma once
// Helpers shared by the reactive-stream tests.

#include <string>
#include <string_view>

namespace tests {

/// `name` followed by `value`, e.g. Tag("A", 1) == "A1": a subscriber's log entry.
// Appends rather than prepends: GCC 12 misreports prepending to a string (-Wrestrict).
inline std::string Tag(std::string_view name, int value) {
    std::string text(name);
    text += std::to_string(value);
    return text;
}

}  // namespace tests
