#pragma once
// The marker of a pooled bullet template: the weapon takes bullets from the pool by it. Its
// template also carries a rigid body. It returns to the pool by the pooled object's own rule (its
// Lifetime, scene data).

#include "engine/kit/PooledObject.h"

class Ammo : public engine::kit::PooledObject {
public:
    ENGINE_OBJECT_TYPE(Ammo)
};
