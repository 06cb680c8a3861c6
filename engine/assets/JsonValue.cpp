/*
 * Converts between JSON text and FieldValue trees. Both readers parse first and then run the
 * shared conversion with a resolver that throws on every reference, so a tree read here holds no
 * object links. Writing goes the other way through ToJson, which recurses through lists and maps
 * before the result is dumped as text.
 */
#include "engine/assets/JsonValue.h"

#include "engine/assets/detail/JsonFile.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

class NoReferences final : public detail::ReferenceResolver {
public:
    explicit NoReferences(std::string file) : _file(std::move(file)) {}
    Object* ResolveRef(const std::string&, const std::string*, const std::string& path) override {
        throw AssetError(_file, path, "references have no meaning in this file");
    }
    Object* ResolveAsset(const std::string&, const std::string& path) override {
        throw AssetError(_file, path, "references have no meaning in this file");
    }

private:
    std::string _file;
};

detail::Json ToJson(const FieldValue& value) {
    return std::visit(
        [](const auto& v) -> detail::Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, FieldList>) {
                // Starts as an explicit array, since a default Json is null and an empty list
                // would print as null instead of [].
                detail::Json list = detail::Json::array();
                for (const auto& item : v)
                    list.push_back(ToJson(item));
                return list;
            } else if constexpr (std::is_same_v<T, FieldMap>) {
                detail::Json object = detail::Json::object();
                // Assignment by key means that a key occurring twice keeps its last value.
                for (const auto& [key, item] : v)
                    object[key] = ToJson(item);
                return object;
            } else if constexpr (std::is_same_v<T, ObjectLink>) {
                // Only the name is written, so reading the text back gives a string, not a link.
                return v.Target ? detail::Json(v.Target->Name()) : detail::Json(nullptr);
            } else {
                return v;
            }
        },
        value.Data);
}

}  // namespace

FieldValue ReadJsonValue(const std::filesystem::path& path) {
    const std::string file = path.string();
    NoReferences none(file);
    return detail::ToFieldValue(file, "$", detail::ReadJsonFile(file, path), none);
}

FieldValue ParseJsonValue(const std::string& file, std::string_view text) {
    NoReferences none(file);
    return detail::ToFieldValue(file, "$", detail::ParseJson(file, text), none);
}

std::string ToJsonText(const FieldValue& value) {
    // Invalid UTF-8 in a text (a log line) is replaced rather than refused.
    return ToJson(value).dump(-1, ' ', false, detail::Json::error_handler_t::replace);
}

}  // namespace engine
