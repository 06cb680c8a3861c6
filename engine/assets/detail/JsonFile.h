#pragma once
// Private to engine/assets: reading JSON files and turning their values into the engine's neutral
// field values. Every failure is an AssetError naming the file and the JSON path.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/core/FieldValue.h"
#include "engine/core/Fields.h"

namespace engine::detail {

/// Objects keep their keys in file order, so fields load in the order written.
using Json = nlohmann::ordered_json;

/// Parses `text`; a malformed text is refused with its line and column.
Json ParseJson(const std::string& file, std::string_view text);
/// Reads and parses a file; `file` is the name used in errors.
Json ReadJsonFile(const std::string& file, const std::filesystem::path& path);

/// "an object", "a list", "a string" ... for error reasons.
std::string KindOf(const Json& value);

/// Refuses an object with a key outside `allowed`, and anything that is not an object.
void CheckObject(const std::string& file, const std::string& path, const Json& value,
                 std::initializer_list<std::string_view> allowed);
/// `path` followed by a key: "$.objects", "$.fields.Speed".
std::string Member(const std::string& path, std::string_view key);
std::string Element(const std::string& path, size_t index);

/// Resolves the references in a file's values: {"$ref": id} (optionally with "$type": a component
/// type on that object) and {"$asset": path}. Throws AssetError naming `path`.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual Object* ResolveRef(const std::string& id, const std::string* componentType,
                               const std::string& path) = 0;
    virtual Object* ResolveAsset(const std::string& assetPath, const std::string& path) = 0;
};

/// Converts a JSON value to a field value, resolving references.
FieldValue ToFieldValue(const std::string& file, const std::string& path, const Json& value,
                        ReferenceResolver& resolver);
/// Converts a JSON object of fields (name -> value) to a field map, in file order.
FieldMap ToFieldMap(const std::string& file, const std::string& path, const Json& fields,
                    ReferenceResolver& resolver);

/// Loads an object of fields through `visit` (a VisitFields call). A value that does not fit its
/// field, and a name that no field took, are refused naming `typeName`.
void LoadFields(const std::string& file, const std::string& path, const Json& fields,
                ReferenceResolver& resolver, std::string_view typeName,
                const std::function<void(FieldVisitor&)>& visit);

/// Reads a list of `count` numbers (or of `count - 1` for a colour whose alpha is left out).
void ReadFloats(const std::string& file, const std::string& path, const Json& value, float* out, size_t count,
                bool optionalLast = false);

}  // namespace engine::detail
