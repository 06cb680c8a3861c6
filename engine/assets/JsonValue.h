#pragma once
// Plain JSON files as the engine's neutral value tree (FieldValue): for tools that read small
// JSON documents of their own (the headless runner's input scripts) and write JSON lines (its
// event trace) without seeing a JSON library. Objects keep their keys in file order.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/FieldValue.h"

namespace engine {

/// Reads a JSON file; AssetError naming the file for a missing, unreadable or malformed one.
/// "$ref" and "$asset" have no meaning here and are refused.
FieldValue ReadJsonValue(const std::filesystem::path& path);
/// The same for text already read; `file` names it in errors.
FieldValue ParseJsonValue(const std::string& file, std::string_view text);
/// One line of compact JSON. A reference prints as its object's name, or null.
std::string ToJsonText(const FieldValue& value);

}  // namespace engine
