#pragma once
// engine::BuildList: the scenes the game loads by build index, read from assets/build.json:
//
//     {"scenes": ["scenes/startup.json", "scenes/level1.json", "scenes/level2.json"]}
//
// Index 0 is the start-up scene, the levels follow from 1. Paths are relative to the folder of the
// build file and must stay inside the root folder (the build file's own folder unless given):
// "..", absolute paths and symbolic links that lead out are refused. null keeps an index whose
// scene does not exist yet (loading it is refused).

#include <filesystem>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class BuildList {
public:
    /// Reads a build file; AssetError when it is missing or malformed, or names a scene outside
    /// `root` (empty: the build file's folder).
    static BuildList Load(const std::filesystem::path& path, const std::filesystem::path& root = {});

    /// Scene files by build index; empty where the file has null.
    const std::vector<std::filesystem::path>& Scenes() const { return _scenes; }
    bool HasScene(int buildIndex) const;
    /// Sources for Runtime::SetBuildList, in build-index order.
    std::vector<SceneSource> Sources() const;

private:
    std::filesystem::path _file;
    std::vector<std::filesystem::path> _scenes;
};

}  // namespace engine
