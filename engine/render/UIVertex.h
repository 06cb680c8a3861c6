#pragma once
// One vertex of UI geometry: position (x, y, 0) in the graphic's local space (screen pixels once
// placed on an overlay canvas), a 32-bit colour and a first texture coordinate (u, v, 0, 0).

#include "engine/core/Math.h"

namespace engine {

struct UIVertex {
    Vector3 Position;
    Color32 Color;
    Vector4 Uv0;
};

}  // namespace engine
