/*
 * Wraps a scene file or text in a source whose function fills a scene when called. All routes end
 * in BuildFromJson, which checks the top level and hands each object to one ObjectReader. Nothing
 * is undone here when a step throws, so the caller has to discard the partly built scene.
 */
#include "engine/assets/SceneFile.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/detail/JsonFile.h"
#include "engine/assets/detail/ObjectReader.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

void BuildFromJson(const std::string& file, const detail::Json& json, Scene& scene) {
    detail::CheckObject(file, "$", json, {"objects"});
    if (!json.contains("objects"))
        throw AssetError(file, "$", "a scene needs \"objects\"");
    const detail::Json& objects = json["objects"];
    if (!objects.is_array())
        throw AssetError(file, "$.objects", "expected a list, got " + detail::KindOf(objects));
    detail::ObjectReader reader(file, AssetDatabase::Current());
    for (size_t i = 0; i < objects.size(); ++i)
        reader.CreateObject(objects[i], detail::Element("$.objects", i), scene, nullptr);
    // Runs after the loop so that a field of objects[0] can refer to objects[1].
    reader.LoadFields();
}

}  // namespace

SceneSource SceneFile::Load(const std::filesystem::path& path) {
    // The path is captured by value because the source outlives this call; a missing file shows up
    // only when the function runs.
    return SceneSource{path.stem().string(), [path](Scene& scene) {
                           const std::string file = path.string();
                           BuildFromJson(file, detail::ReadJsonFile(file, path), scene);
                       }};
}

SceneSource SceneFile::FromText(std::string file, std::string text) {
    std::string name = std::filesystem::path(file).stem().string();
    return SceneSource{std::move(name), [file = std::move(file), text = std::move(text)](Scene& scene) {
                           Build(file, text, scene);
                       }};
}

void SceneFile::Build(const std::string& file, const std::string& text, Scene& scene) {
    BuildFromJson(file, detail::ParseJson(file, text), scene);
}

}  // namespace engine
