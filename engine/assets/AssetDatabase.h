#pragma once
// engine::AssetDatabase: loads the assets that scene, template and asset files refer to, once
// each, and owns them for the runtime's life (it is a runtime service). An asset's id is its path
// under the asset folder with "/" separators, for example "materials/red.json":
//
//   *.json          an asset file: a material, sound clip, sprite, sprite sheet, font or data
//                   asset (by its "type"), or a template (one object of the scene-object format,
//                   no "type")
//   sheet.json#name one sprite of a sprite sheet
//   *.wav, *.ogg    a sound clip          *.png   a texture          *.ttf, *.otf   a font
//   builtin:Box     a built-in mesh (Box, Cylinder, Screw; engine/render/Mesh.h)
//
// docs/scene-format.md describes the files. A file that cannot be used throws AssetError naming
// it; a failed load caches nothing, and a template's objects are released with it. Templates are
// held in scenes of their own that never run: their components take no steps, their copies
// (engine::Instantiate) do.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/TypeName.h"

namespace engine {

class Scene;

class AssetDatabase : public RuntimeService {
public:
    /// The root is the source tree's assets/ folder until SetRoot changes it.
    AssetDatabase();
    ~AssetDatabase() override;

    /// The current runtime's database (created on first use).
    static AssetDatabase& Current();

    const std::filesystem::path& Root() const { return _root; }
    /// Changes the folder that asset paths are relative to; assets already loaded stay cached.
    void SetRoot(std::filesystem::path root) { _root = std::move(root); }

    /// The asset at `path`, loaded on first use. A path that leaves the asset folder (by "..", as an
    /// absolute path or through a symbolic link), a missing or unusable file and a reference cycle
    /// between files throw AssetError; a file refused for its path is never read.
    Object& Load(std::string_view path);
    /// The asset at `path` as a T; AssetError when it is another kind of asset.
    template <class T>
    T& Load(std::string_view path) {
        Object& asset = Load(path);
        if (auto* typed = dynamic_cast<T*>(&asset))
            return *typed;
        throw AssetError(
            std::string(path), "$",
            "expected a " + std::string(engine::TypeName<T>()) + ", got " + std::string(asset.TypeName()));
    }
    /// Every asset file directly in `folder` (a path under the root), in file-name order; none
    /// when the folder does not exist. Other files (notes, sources) are skipped.
    std::vector<Object*> LoadFolder(std::string_view folder);
    /// Whether `path` has been loaded.
    bool IsLoaded(std::string_view path) const;

private:
    struct Entry {
        std::unique_ptr<Object> Owned;     // every asset but a template
        std::unique_ptr<Scene> Templates;  // a template's own scene; Asset is its root object
        Object* Asset = nullptr;
    };
    std::string Key(std::string_view path, bool folder = false) const;
    Entry LoadFile(const std::string& key);
    Entry LoadJsonAsset(const std::string& key, const std::string& file, const std::filesystem::path& path);

    std::filesystem::path _root;
    std::map<std::string, Entry> _assets;
    std::vector<std::string> _loading;  // files being loaded, outermost first
};

}  // namespace engine
