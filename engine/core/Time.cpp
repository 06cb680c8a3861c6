/*
 * Looks up the active scene's build index through the current runtime.
 */
#include "engine/core/Time.h"

#include "engine/core/Scene.h"

namespace engine {

int Scenes::ActiveBuildIndex() {
    return Runtime::Current().ActiveScene().BuildIndex();
}

}  // namespace engine
