#include "engine/assets/detail/RootedPath.h"

namespace engine::detail {

std::optional<std::filesystem::path> ResolveUnderRoot(const std::filesystem::path& root,
                                                      const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name())
        return std::nullopt;
    std::error_code error;
    // An empty root is the current folder, not "anywhere".
    const std::filesystem::path base = std::filesystem::weakly_canonical(root.empty() ? "." : root, error);
    if (error)
        return std::nullopt;
    const std::filesystem::path target = std::filesystem::weakly_canonical(base / relative, error);
    if (error)
        return std::nullopt;
    // Inside means: every step of the root, then at least one more.
    auto b = base.begin(), t = target.begin();
    for (; b != base.end() && !b->empty(); ++b, ++t) {
        if (t == target.end() || *t != *b)
            return std::nullopt;
    }
    if (t == target.end())
        return std::nullopt;
    return target;
}

}  // namespace engine::detail
