/*
 * Looks up the current runtime's notices; TryCurrent gives null without a runtime, so callers must
 * test its result.
 */
#include "engine/core/ObjectEvents.h"

#include "engine/core/Runtime.h"

namespace engine {

ObjectEvents& ObjectEvents::Current() {
    return Runtime::Current().Service<ObjectEvents>();
}

ObjectEvents* ObjectEvents::TryCurrent() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->TryService<ObjectEvents>() : nullptr;
}

}  // namespace engine
