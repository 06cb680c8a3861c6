#pragma once
// Which scene a run starts with: --scene FILE, else --build-index N, else build index 0, or 1
// while the build list has no start-up scene yet.

#include <string>

#include "RunOptions.h"
#include "engine/assets/BuildList.h"
#include "engine/core/Runtime.h"

struct StartScene {
    engine::SceneSource Source;
    int BuildIndex = -1;  // -1 for a scene file outside the build list
};

/// Throws std::runtime_error naming the build file when the chosen index has no scene.
StartScene ChooseStartScene(const RunOptions& options, const engine::BuildList& builds,
                            const std::string& buildFile);

/// The build list under the asset folder (empty when there is no build file). Throws AssetError.
engine::BuildList LoadGameBuildList(std::string& buildFile);
