#pragma once
// engine::Resources: assets found by type in a resource folder, never by name. A folder is
// assets/Resources/<folder>/ (under the asset database's root); every asset file directly in it
// is loaded, in file-name order, and those that are a T (subtypes included) are returned.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Ref.h"

namespace engine {

class Resources {
public:
    /// The folder's assets of type T; none when the folder does not exist. A file that cannot be
    /// loaded throws AssetError naming it.
    template <class T>
    static std::vector<Ref<T>> LoadAll(std::string_view folder) {
        std::vector<Ref<T>> found;
        for (Object* asset : AssetDatabase::Current().LoadFolder("Resources/" + std::string(folder))) {
            if (auto* typed = dynamic_cast<T*>(asset))
                found.emplace_back(typed);
        }
        return found;
    }
};

}  // namespace engine
