#pragma once
// Which scene a run starts with: --scene FILE, else --build-index N, else build index 0, or 1
// while the build list has no start-up scene yet. The start scene is built once, ahead of the first
// frame, so that a refused scene ends the run before anything runs; its load in frame 1 takes those
// objects.

#include <memory>
#include <string>

#include "RunOptions.h"
#include "engine/assets/BuildList.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

struct StartScene {
    engine::SceneSource Source;
    int BuildIndex = -1;  // -1 for a scene file outside the build list
};

/// Throws std::runtime_error naming the build file when the chosen index has no scene.
StartScene ChooseStartScene(const RunOptions& options, const engine::BuildList& builds,
                            const std::string& buildFile);

/// Builds `source` into a holder scene whose components run no steps yet. Throws what the build
/// throws (a refused scene).
std::unique_ptr<engine::Scene> BuildAhead(const engine::SceneSource& source);

/// `source`, whose next load takes the objects of `built` (leaving it empty) instead of building
/// them again; loads after that (a restart) build anew. `built` must outlive the source's loads.
engine::SceneSource TakingBuiltAhead(engine::SceneSource source, std::unique_ptr<engine::Scene>& built);

/// The build list under the asset folder (empty when there is no build file). Throws AssetError.
engine::BuildList LoadGameBuildList(std::string& buildFile);
