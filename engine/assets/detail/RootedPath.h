#pragma once
// Private to engine/assets: where a relative path in a file leads, checked to stay inside a root
// folder. Every path an asset, scene or build file names goes through here, so they are all
// resolved the same way: ".." steps, absolute paths and symbolic links that lead outside the root
// are refused before the file is opened, and nothing of a refused file is ever read or quoted.

#include <filesystem>
#include <optional>

namespace engine::detail {

/// `root / relative` with "..", "." and symbolic links resolved; nullopt when `relative` is empty or
/// absolute, or when the result is not inside `root` (itself resolved the same way). The file need
/// not exist: a missing file is the caller's "no such file".
std::optional<std::filesystem::path> ResolveUnderRoot(const std::filesystem::path& root,
                                                      const std::filesystem::path& relative);

}  // namespace engine::detail
