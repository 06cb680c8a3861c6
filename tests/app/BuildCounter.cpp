/*
 * Registers BuildCounter with the engine's type registry; its counting code is in the header.
 */
#include "BuildCounter.h"

#include "engine/core/TypeRegistry.h"

namespace app_test {

ENGINE_REGISTER_TYPE(BuildCounter);

}  // namespace app_test
