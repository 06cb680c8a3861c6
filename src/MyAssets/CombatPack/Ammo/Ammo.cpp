/*
 * Registers Ammo with the type registry; its behaviour is inherited from PooledObject.
 */
#include "MyAssets/CombatPack/Ammo/Ammo.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Ammo);
