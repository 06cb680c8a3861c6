#pragma once
// Procedural meshes. Each returns a new mesh in model space, centred on the origin unless stated.

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine::primitives {

/// An axis-aligned box of `size`, 24 vertices with flat normals.
std::unique_ptr<Mesh> CreateBox(Vector3 size = Vector3::One());
/// A closed cylinder along Y with flat caps; `segments` is clamped to at least 3.
std::unique_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// A screw along Y, 1 unit tall: a flat head (radius 0.5) at the top with a cross slot, a shaft
/// (radius 0.18) below it with four thread rings, built from boxes and cylinders.
std::unique_ptr<Mesh> CreateScrew();

}  // namespace engine::primitives
