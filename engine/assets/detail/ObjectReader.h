#pragma once
// Private to engine/assets: builds scene objects from the object format shared by scene and
// template files (docs/scene-format.md). Two passes: CreateObject makes the objects and their
// components (with ids recorded), LoadFields then loads every component's fields, so references
// may point forwards, backwards and in circles within one file.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/detail/JsonFile.h"

namespace engine {

class AssetDatabase;
class Component;
class Scene;
class SceneObject;
class Transform;

namespace detail {

class ObjectReader final : public ReferenceResolver {
public:
    ObjectReader(std::string file, AssetDatabase& assets) : _file(std::move(file)), _assets(assets) {}

    /// Creates the object described at `path` with its components and children in `scene`, under
    /// `parent` (none for a root). `json` must outlive LoadFields.
    SceneObject& CreateObject(const Json& json, const std::string& path, Scene& scene, Transform* parent);
    /// Loads the fields of every component created so far.
    void LoadFields();

    Object* ResolveRef(const std::string& id, const std::string* componentType,
                       const std::string& path) override;
    Object* ResolveAsset(const std::string& assetPath, const std::string& path) override;

private:
    struct Pending {
        Component* Target;
        const Json* Fields;
        std::string Path;
    };
    void RecordId(const Json& owner, const std::string& path, Object& object);
    void ReadTransform(const Json& json, const std::string& path, SceneObject& object);
    void AddComponent(const Json& json, const std::string& path, SceneObject& object);

    std::string _file;
    AssetDatabase& _assets;
    std::unordered_map<std::string, Object*> _ids;
    std::vector<Pending> _pending;
};

}  // namespace detail
}  // namespace engine
