#pragma once
// Qualified C++ type names at compile time, e.g. "Brindle::SDKManagement::Runtime::PrivacyManager".

#include <string_view>

namespace engine {
namespace detail {

template <class T>
constexpr std::string_view RawTypeName() {
    return __PRETTY_FUNCTION__;
}

}  // namespace detail

/// The namespace-qualified name of T as the compiler spells it.
template <class T>
constexpr std::string_view TypeName() {
    constexpr std::string_view raw = detail::RawTypeName<T>();
    constexpr std::string_view marker = "T = ";
    constexpr auto start = raw.find(marker) + marker.size();
    constexpr auto end = raw.find_first_of(";]", start);
    return raw.substr(start, end - start);
}

}  // namespace engine
