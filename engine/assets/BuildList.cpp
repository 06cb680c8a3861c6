/*
 * Turns a JSON list of scene paths into one scene source per build index. Load checks each entry
 * and stores a path, or an empty path for null; HasScene and Sources both read that empty path as
 * an index without a scene. The scene files themselves are not parsed until a source is run.
 */
#include "engine/assets/BuildList.h"

#include "engine/assets/SceneFile.h"
#include "engine/assets/detail/JsonFile.h"
#include "engine/assets/detail/RootedPath.h"

namespace engine {

BuildList BuildList::Load(const std::filesystem::path& path, const std::filesystem::path& root) {
    const std::string file = path.string();
    const detail::Json json = detail::ReadJsonFile(file, path);
    detail::CheckObject(file, "$", json, {"scenes"});
    if (!json.contains("scenes") || !json["scenes"].is_array())
        throw AssetError(file, "$.scenes", "expected a list of scene files");
    BuildList list;
    list._file = path;
    const detail::Json& scenes = json["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].is_null()) {
            // The empty path holds the place: ["a.json", null, "b.json"] leaves b.json at index 2.
            list._scenes.emplace_back();
        } else if (scenes[i].is_string() && !scenes[i].get<std::string>().empty()) {
            const std::string& scene = scenes[i].get_ref<const std::string&>();
            const std::filesystem::path folder = path.parent_path();
            // The path as written is kept (it names the scene); its resolved form only decides.
            const std::filesystem::path relative =
                (folder / scene).lexically_relative(root.empty() ? folder : root);
            if (!detail::ResolveUnderRoot(root.empty() ? folder : root, relative))
                throw AssetError(file, detail::Element("$.scenes", i),
                                 "\"" + scene + "\" is not a scene file path under " +
                                     (root.empty() ? folder : root).string());
            list._scenes.push_back(folder / scene);
        } else {
            // An empty string ends here too, because its empty path would later read as a null
            // entry.
            throw AssetError(file, detail::Element("$.scenes", i),
                             "expected a scene file path or null, got " + detail::KindOf(scenes[i]));
        }
    }
    return list;
}

bool BuildList::HasScene(int buildIndex) const {
    // A negative index fails before the cast to size_t, which would turn -1 into a huge index.
    return buildIndex >= 0 && buildIndex < static_cast<int>(_scenes.size()) &&
           !_scenes[static_cast<size_t>(buildIndex)].empty();
}

std::vector<SceneSource> BuildList::Sources() const {
    std::vector<SceneSource> sources;
    for (size_t i = 0; i < _scenes.size(); ++i) {
        if (!_scenes[i].empty()) {
            sources.push_back(SceneFile::Load(_scenes[i]));
            continue;
        }
        // The lambda holds copies, so the source still works after this BuildList is gone; index 1
        // reports $.scenes[1].
        const std::string file = _file.string();
        const std::string path = detail::Element("$.scenes", i);
        sources.push_back(SceneSource{
            "(none)", [file, path, i](Scene&) {
                throw AssetError(file, path, "build index " + std::to_string(i) + " has no scene yet");
            }});
    }
    return sources;
}

}  // namespace engine
