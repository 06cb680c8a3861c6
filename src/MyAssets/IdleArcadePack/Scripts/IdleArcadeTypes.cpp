// The idle-arcade kit's types and bindable methods, registered in one place.
#include "MyAssets/IdleArcadePack/Sample/WaypointWalker.h"
#include "MyAssets/IdleArcadePack/Scripts/Animation/PurchaseAnimation.h"
#include "MyAssets/IdleArcadePack/Scripts/Animation/WorkplaceUI.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceInput.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceOutput.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourcePickUp.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourcePorter.h"
#include "MyAssets/IdleArcadePack/Scripts/Gather/GatherCollider.h"
#include "MyAssets/IdleArcadePack/Scripts/Gather/GatheringTool.h"
#include "MyAssets/IdleArcadePack/Scripts/Gather/ResourceGather.h"
#include "MyAssets/IdleArcadePack/Scripts/Gather/ResourceSpot.h"
#include "MyAssets/IdleArcadePack/Scripts/Spawn/ResourceAutomadeFactory.h"
#include "MyAssets/IdleArcadePack/Scripts/Use/ResourceConsume.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeRegistry.h"

// Bases stand before the classes shown to derive from them: Resource before ResourcePickUp,
// ResourceFactory before ResourceAutomadeFactory. The macro takes the class name itself, so
// renaming a class means changing its line here too.
ENGINE_REGISTER_TYPE(Resource);
ENGINE_REGISTER_TYPE(ResourcePickUp);
ENGINE_REGISTER_TYPE(ResourceContainer);
ENGINE_REGISTER_TYPE(ResourcePorter);
ENGINE_REGISTER_TYPE(ResourceInput);
ENGINE_REGISTER_TYPE(ResourceOutput);
ENGINE_REGISTER_TYPE(ResourceSpot);
ENGINE_REGISTER_TYPE(GatheringTool);
ENGINE_REGISTER_TYPE(GatherCollider);
ENGINE_REGISTER_TYPE(ResourceGather);
// No include above carries this type's name; its header arrives through ResourceAutomadeFactory.h,
// which needs it for the base class.
ENGINE_REGISTER_TYPE(ResourceFactory);
ENGINE_REGISTER_TYPE(ResourceAutomadeFactory);
ENGINE_REGISTER_TYPE(ResourceConsume);
ENGINE_REGISTER_TYPE(ResourceAutoConsume);
ENGINE_REGISTER_TYPE(ResourceUseConsume);
ENGINE_REGISTER_TYPE(ResourceFillConsume);
ENGINE_REGISTER_TYPE(PurchaseAnimation);
ENGINE_REGISTER_TYPE(WorkplaceUI);
// the sample's walker
ENGINE_REGISTER_TYPE(WaypointWalker);

// A bare call cannot stand at namespace scope, so the registration is written as the initializer
// of a constant. The constant's value is not read in this file; what matters is that the call
// runs.
static const bool consumeBound = engine::RegisterMethod("Consume", &ResourceConsume::Consume);
// Registers the same name a second time, for another class. The member pointer is the only
// argument that tells the two registrations apart.
static const bool payBound = engine::RegisterMethod("Consume", &PurchaseAnimation::Consume);
