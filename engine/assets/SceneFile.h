#pragma once
// engine::SceneFile: scenes written as JSON files (docs/scene-format.md). A scene source built from
// a file parses it when the scene loads, creates every object and component in the scene under
// construction, then resolves references and loads the fields; assets come from the current
// runtime's AssetDatabase. Any fault throws one AssetError ("<file>: <json path>: <reason>"), so
// the runtime refuses the scene whole and the running scene stays.

#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

class Scene;

class SceneFile {
public:
    /// A source for the scene in `path`, named after the file's stem; the file is read at each load.
    static SceneSource Load(const std::filesystem::path& path);
    /// A source for a scene held in memory; `file` names it in errors.
    static SceneSource FromText(std::string file, std::string text);
    /// Builds the scene described by `text` into `scene` (a scene under construction).
    static void Build(const std::string& file, const std::string& text, Scene& scene);
};

}  // namespace engine
