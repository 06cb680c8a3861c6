#pragma once
// ResourcePickUp: an item lying in the scene that joins a container when something touches it.
// Its object carries a trigger hit shape. On an entering hit shape it looks for the first active
// ResourceContainer in the hierarchy of that shape's root (the root's own object first); when there
// is one with a free slot, it switches its own hit shape off for good, joins that container and
// jumps into its slot in 0.2 s. A touch without a container, or with a full one, changes nothing.

#include "MyAssets/IdleArcadePack/Scripts/Carry/Resource.h"

namespace engine {
class HitShape;
}

class ResourcePickUp : public Resource {
public:
    ENGINE_OBJECT_TYPE(ResourcePickUp)

private:
    void OnTriggerEnter(engine::HitShape& other) override;
};
