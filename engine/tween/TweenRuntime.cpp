/*
 * Fetches the tween engine from the current runtime's services.
 */
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

TweenEngine& TweenEngine::Current() {
    return Runtime::Current().Service<TweenEngine>();
}

}  // namespace engine
