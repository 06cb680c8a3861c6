#pragma once
// Enumeration reflection: the named values of an enum and their names, found at compile time.
// Values in [EnumRange<E>::Min, EnumRange<E>::Max] are probed. An enum whose underlying type fits
// in the default range (8-bit enums) is always seen whole; a wider one may have values outside it,
// which reflection cannot see. Code that must see every value (the state machine) requires
// EnumReflectedWhole<E>: the enum is 8-bit or declares its range by specialising EnumRange beside
// its values.

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class E>
struct EnumRange {
    static constexpr int Min = -128;
    static constexpr int Max = 255;
    /// Only in the default range: a specialisation is the enum's own declaration of its range.
    static constexpr bool IsDefault = true;
};

/// Whether the probed range is known to hold every value of E (see the header comment).
template <class E>
inline constexpr bool EnumReflectedWhole = !requires {
    EnumRange<E>::IsDefault;
}
|| (std::numeric_limits<std::underlying_type_t<E>>::lowest() >= EnumRange<E>::Min &&
    std::numeric_limits<std::underlying_type_t<E>>::max() <= EnumRange<E>::Max);

namespace detail {

template <auto V>
constexpr std::string_view RawEnumValueName() {
    return __PRETTY_FUNCTION__;
}

constexpr bool IsIdentifier(std::string_view text) {
    if (text.empty() || (text[0] >= '0' && text[0] <= '9'))
        return false;
    for (char c : text) {
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

/// The bare name of V, or empty when V is not a named value (the compiler prints a cast or a number
/// then). The qualifier may itself hold parentheses, as in "(anonymous namespace)::E::A".
template <auto V>
constexpr std::string_view EnumValueName() {
    constexpr std::string_view raw = RawEnumValueName<V>();
    constexpr std::string_view marker = "V = ";
    constexpr auto start = raw.find(marker) + marker.size();
    constexpr auto end = raw.find_first_of(";]", start);
    constexpr std::string_view full = raw.substr(start, end - start);
    constexpr auto colon = full.rfind(':');
    constexpr std::string_view last = colon == std::string_view::npos ? full : full.substr(colon + 1);
    if constexpr (IsIdentifier(last))
        return last;
    else
        return {};
}

/// The names of every value in the probed range (empty for unnamed values), in value order.
template <class E, int Min, size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> ProbeNames(std::index_sequence<I...>) {
    return {EnumValueName<static_cast<E>(Min + static_cast<int>(I))>()...};
}

template <class E, int Min, size_t N>
constexpr size_t CountNamed(const std::array<std::string_view, N>& names) {
    size_t count = 0;
    for (auto name : names)
        count += name.empty() ? 0 : 1;
    return count;
}

template <class E, int Min, size_t Count, size_t N>
constexpr std::array<std::pair<E, std::string_view>, Count> CollectNamed(
    const std::array<std::string_view, N>& names) {
    std::array<std::pair<E, std::string_view>, Count> entries{};
    size_t n = 0;
    for (size_t i = 0; i < N; ++i) {
        if (!names[i].empty())
            entries[n++] = {static_cast<E>(Min + static_cast<int>(i)), names[i]};
    }
    return entries;
}

/// The probed range, cut to what the underlying type can hold (a wrapped probe would name a value twice).
template <class E>
inline constexpr int ProbeMin = std::max<long long>(EnumRange<E>::Min,
                                                    std::numeric_limits<std::underlying_type_t<E>>::lowest());
template <class E>
inline constexpr int ProbeMax = std::min<long long>(EnumRange<E>::Max,
                                                    std::numeric_limits<std::underlying_type_t<E>>::max());

template <class E>
inline constexpr auto ProbedNames =
    ProbeNames<E, ProbeMin<E>>(std::make_index_sequence<ProbeMax<E> - ProbeMin<E> + 1>());

}  // namespace detail

template <class E>
inline constexpr auto EnumEntriesTable = detail::CollectNamed<
    E, detail::ProbeMin<E>, detail::CountNamed<E, detail::ProbeMin<E>>(detail::ProbedNames<E>)>(
    detail::ProbedNames<E>);

/// Every named value of E with its name, in ascending order of value.
template <class E>
requires std::is_enum_v<E>
constexpr const auto& EnumEntries() {
    return EnumEntriesTable<E>;
}

template <class E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& [value, name] : EnumEntries<E>())
        values.push_back(value);
    return values;
}

template <class E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumEntries<E>()) {
        if (v == value)
            return name;
    }
    return {};
}

/// The value named `name` (case-sensitive), if E has one.
template <class E>
constexpr std::optional<E> EnumParse(std::string_view name) {
    for (const auto& [v, n] : EnumEntries<E>()) {
        if (n == name)
            return v;
    }
    return std::nullopt;
}

}  // namespace engine
