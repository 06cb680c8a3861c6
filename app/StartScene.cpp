#include "StartScene.h"

#include <filesystem>
#include <stdexcept>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"

StartScene ChooseStartScene(const RunOptions& options, const engine::BuildList& builds,
                            const std::string& buildFile) {
    if (!options.SceneFile.empty())
        return {engine::SceneFile::Load(options.SceneFile), -1};
    const int index = options.BuildIndex.value_or(builds.HasScene(0) ? 0 : 1);
    if (!builds.HasScene(index))
        throw std::runtime_error(buildFile + ": no scene at build index " + std::to_string(index));
    return {builds.Sources()[static_cast<size_t>(index)], index};
}

engine::BuildList LoadGameBuildList(std::string& buildFile) {
    const std::filesystem::path path = engine::AssetDatabase::Current().Root() / "build.json";
    buildFile = path.string();
    if (!std::filesystem::exists(path))
        return {};
    return engine::BuildList::Load(path);
}
