#pragma once
// engine::Bounds: a box aligned with the world axes, given by its centre and half size.

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 Center;
    Vector3 Extents;  // half the size along each world axis

    Vector3 Size() const { return Extents * 2.0f; }
    Vector3 Min() const { return Center - Extents; }
    Vector3 Max() const { return Center + Extents; }
};

}  // namespace engine
