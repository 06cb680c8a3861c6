// The arcade sample's own types and bindable methods, registered in one place.
#include "MyAssets/CombatPack/Sample/AutoFire.h"
#include "MyAssets/CombatPack/Sample/RagdollSwitch.h"
#include "MyAssets/CombatPack/Sample/ShootingTarget.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ShootingTarget);
ENGINE_REGISTER_TYPE(AutoFire);
ENGINE_REGISTER_TYPE(RagdollSwitch);

static const bool fallBound = engine::RegisterMethod("Fall", &RagdollSwitch::Fall);
