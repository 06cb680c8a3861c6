/*
 * Turns the run options and the build list into one scene source, and lets a scene built early
 * stand in for that source's first build.
 */
#include "StartScene.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Scene.h"

StartScene ChooseStartScene(const RunOptions& options, const engine::BuildList& builds,
                            const std::string& buildFile) {
    if (!options.SceneFile.empty())
        return {engine::SceneFile::Load(options.SceneFile), -1};
    // With no index given, an empty slot 0 selects 1, and the check below still refuses it when
    // slot 1 is empty too.
    const int index = options.BuildIndex.value_or(builds.HasScene(0) ? 0 : 1);
    if (!builds.HasScene(index))
        throw std::runtime_error(buildFile + ": no scene at build index " + std::to_string(index));
    return {builds.Sources()[static_cast<size_t>(index)], index};
}

std::unique_ptr<engine::Scene> BuildAhead(const engine::SceneSource& source) {
    auto built = engine::Scene::CreateHolder(source.Name);
    if (source.Build)
        source.Build(*built);
    return built;
}

engine::SceneSource TakingBuiltAhead(engine::SceneSource source, std::unique_ptr<engine::Scene>& built) {
    // The caller's pointer is held by reference and nulled as its objects move out, so the second
    // load finds it null and runs the original build.
    source.Build = [&built, build = std::move(source.Build)](engine::Scene& scene) {
        if (built)
            std::exchange(built, nullptr)->MoveObjectsInto(scene);
        else if (build)
            build(scene);
    };
    return source;
}

engine::BuildList LoadGameBuildList(std::string& buildFile) {
    const std::filesystem::path path = engine::AssetDatabase::Current().Root() / "build.json";
    buildFile = path.string();
    // The path is already in buildFile here, so a later "no scene" error can name the absent file.
    if (!std::filesystem::exists(path))
        return {};
    return engine::BuildList::Load(path);
}
