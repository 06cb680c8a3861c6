/*
 * Reads JSON text into a Json tree and converts parts of it into FieldValue trees, turning faults
 * into AssetErrors that carry the file and a JSON path. ReadJsonFile feeds ParseJson, which limits
 * nesting before the parser runs. ToFieldValue and ToFieldMap both go through the recursive
 * Convert, which calls the given resolver for references, and LoadFields hands the converted map
 * to a field visitor. Paths grow by Member and Element on the way down, so a conversion error
 * names the exact spot.
 */
#include "engine/assets/detail/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine::detail {
namespace {

// Deeper nesting than any authored file needs; it bounds the recursion on hostile input.
constexpr int MaxDepth = 64;

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; the rest is the reason.
std::string WithoutExceptionId(std::string_view what) {
    // Text without the bracketed prefix, or without its closing "] ", is returned unchanged.
    if (!what.empty() && what.front() == '[') {
        const auto end = what.find("] ");
        if (end != std::string_view::npos)
            what.remove_prefix(end + 2);
    }
    return std::string(what);
}

FieldValue Convert(const std::string& file, const std::string& path, const Json& value,
                   ReferenceResolver& resolver, int depth);

// The caller must have found "$asset" or "$ref" in the object: past the first branch "$ref" is
// read without a test, and operator[] on a const Json needs the key to exist. An object with both
// keys is refused, since "$asset" allows no other key beside it.
FieldValue ConvertReference(const std::string& file, const std::string& path, const Json& value,
                            ReferenceResolver& resolver) {
    if (value.contains("$asset")) {
        CheckObject(file, path, value, {"$asset"});
        const Json& target = value["$asset"];
        if (!target.is_string())
            throw AssetError(file, Member(path, "$asset"), "expected an asset path, got " + KindOf(target));
        return ObjectLink{resolver.ResolveAsset(target.get<std::string>(), path)};
    }
    CheckObject(file, path, value, {"$ref", "$type"});
    const Json& id = value["$ref"];
    if (!id.is_string())
        throw AssetError(file, Member(path, "$ref"), "expected an id, got " + KindOf(id));
    std::string type;
    if (value.contains("$type")) {
        if (!value["$type"].is_string())
            throw AssetError(file, Member(path, "$type"),
                             "expected a type name, got " + KindOf(value["$type"]));
        type = value["$type"].get<std::string>();
    }
    // A null type pointer tells the resolver that "$type" was left out, which differs from an
    // empty type name.
    return ObjectLink{
        resolver.ResolveRef(id.get<std::string>(), value.contains("$type") ? &type : nullptr, path)};
}

FieldValue Convert(const std::string& file, const std::string& path, const Json& value,
                   ReferenceResolver& resolver, int depth) {
    // Each list or object adds one level, so a value at depth 64 is still converted and one at 65
    // is refused.
    if (depth > MaxDepth)
        throw AssetError(file, path, "values are nested more than " + std::to_string(MaxDepth) + " deep");
    switch (value.type()) {
        case Json::value_t::null:
            return FieldValue();
        case Json::value_t::boolean:
            return value.get<bool>();
        case Json::value_t::number_integer:
            return value.get<int64_t>();
        // The parser gives non-negative integers this type, so 5 arrives here and becomes an
        // int64_t. From 9223372036854775808 (2^63) on, the value no longer fits and becomes a
        // double, which may round it.
        case Json::value_t::number_unsigned: {
            const auto n = value.get<uint64_t>();
            if (n <= static_cast<uint64_t>(INT64_MAX))
                return static_cast<int64_t>(n);
            return static_cast<double>(n);
        }
        case Json::value_t::number_float:
            return value.get<double>();
        case Json::value_t::string:
            return value.get<std::string>();
        case Json::value_t::array: {
            FieldList list;
            list.reserve(value.size());
            for (size_t i = 0; i < value.size(); ++i)
                list.push_back(Convert(file, Element(path, i), value[i], resolver, depth + 1));
            return list;
        }
        case Json::value_t::object: {
            // Tested before the map is built, since the loop below refuses any key that starts
            // with "$"; an object with "$type" alone therefore fails there.
            if (value.contains("$ref") || value.contains("$asset"))
                return ConvertReference(file, path, value, resolver);
            FieldMap map;
            for (const auto& [key, item] : value.items()) {
                if (!key.empty() && key.front() == '$')
                    throw AssetError(file, Member(path, key), "unknown reference key \"" + key + "\"");
                map.emplace_back(key, Convert(file, Member(path, key), item, resolver, depth + 1));
            }
            return map;
        }
        default:
            throw AssetError(file, path, "unsupported value (" + KindOf(value) + ")");
    }
}

// The deepest nesting of `text`, counted over brackets outside strings. A plain pass before the
// parse: a parser callback would bound the depth too, but with one the library rescans earlier
// siblings at every closing brace, which makes large files load in quadratic time. Stops counting
// past `limit`; malformed text is left for the parser to name.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    // {"a": "[["} has depth 1, as the brackets in the string are skipped, and an escaped quote
    // does not end the string.
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take the depth below zero; the parser then fails on such
            // text.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

Json ParseJson(const std::string& file, std::string_view text) {
    if (NestingDepth(text, MaxDepth) > MaxDepth)
        throw AssetError(file, "$", "values are nested more than " + std::to_string(MaxDepth) + " deep");
    try {
        // The catch takes the library's base exception, because a number too large for a double,
        // such as 1e999, is not reported as a parse error.
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        throw AssetError(file, "$", "malformed JSON: " + WithoutExceptionId(error.what()));
    }
}

Json ReadJsonFile(const std::string& file, const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload does not throw; when the status cannot be read, both tests below are
    // false and opening the file decides.
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw AssetError(file, "$", "no such file");
    // Some platforms open a folder as a stream and fail only on reading, so it is named before the
    // open.
    if (status.type() == std::filesystem::file_type::directory)
        throw AssetError(file, "$", "a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AssetError(file, "$", "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is not bad; it yields empty text, which ParseJson refuses as malformed.
    if (in.bad())
        throw AssetError(file, "$", "cannot read the file");
    return ParseJson(file, text.str());
}

std::string KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "binary data";
    }
}

// Missing keys are not reported, so callers test for those they need.
void CheckObject(const std::string& file, const std::string& path, const Json& value,
                 std::initializer_list<std::string_view> allowed) {
    if (!value.is_object())
        throw AssetError(file, path, "expected an object, got " + KindOf(value));
    for (const auto& [key, item] : value.items()) {
        bool known = false;
        for (std::string_view name : allowed)
            known = known || key == name;
        if (!known)
            throw AssetError(file, Member(path, key), "unknown key \"" + key + "\"");
    }
}

std::string Member(const std::string& path, std::string_view key) {
    return path + "." + std::string(key);
}

std::string Element(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

FieldValue ToFieldValue(const std::string& file, const std::string& path, const Json& value,
                        ReferenceResolver& resolver) {
    return Convert(file, path, value, resolver, 0);
}

FieldMap ToFieldMap(const std::string& file, const std::string& path, const Json& fields,
                    ReferenceResolver& resolver) {
    if (!fields.is_object())
        throw AssetError(file, path, "expected an object of fields, got " + KindOf(fields));
    FieldMap map;
    // Starts at depth 1 because the fields object itself counts as depth 0.
    for (const auto& [key, item] : fields.items())
        map.emplace_back(key, Convert(file, Member(path, key), item, resolver, 1));
    return map;
}

void LoadFields(const std::string& file, const std::string& path, const Json& fields,
                ReferenceResolver& resolver, std::string_view typeName,
                const std::function<void(FieldVisitor&)>& visit) {
    // All values are converted before the visit, so a bad value or reference throws before the
    // visit begins.
    const FieldMap values = ToFieldMap(file, path, fields, resolver);
    FieldVisitor loader = FieldVisitor::Loader(values);
    try {
        visit(loader);
    } catch (const FieldError& error) {
        throw AssetError(file, path + "." + error.Path(), error.Reason());
    } catch (const AssetError&) {
        // Rethrown as it is: AssetError is a std::exception too, and the next handler would put
        // the file and path into the message twice.
        throw;
    } catch (const std::exception& error) {
        throw AssetError(file, path, error.what());
    }
    // The visit has to be over before the unused names are known. The first one throws, so a
    // misspelled field is refused instead of leaving its default unnoticed.
    for (const std::string& name : loader.UnusedNames())
        throw AssetError(file, Member(path, name),
                         std::string(typeName) + " has no serialized field \"" + name + "\"");
}

void ReadFloats(const std::string& file, const std::string& path, const Json& value, float* out, size_t count,
                bool optionalLast) {
    // With count 4 and optionalLast, a list of 3 is accepted and out[3] is left as the caller set
    // it.
    const bool sizeOk =
        value.is_array() && (value.size() == count || (optionalLast && value.size() == count - 1));
    if (!sizeOk) {
        const std::string expected =
            optionalLast ? std::to_string(count - 1) + " or " + std::to_string(count) : std::to_string(count);
        throw AssetError(file, path, "expected a list of " + expected + " numbers, got " + KindOf(value));
    }
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number())
            throw AssetError(file, Element(path, i), "expected a number, got " + KindOf(value[i]));
        const double number = value[i].get<double>();
        // 1e39 fits a double but exceeds the largest float, about 3.4e38. The negated test also
        // refuses NaN, for which the comparison is false. Elements before a refused one have
        // already been written to out.
        if (!(std::abs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
            throw AssetError(file, Element(path, i), "the number " + value[i].dump() + " is out of range");
        out[i] = static_cast<float>(number);
    }
}

}  // namespace engine::detail
