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
/// A plate of `size` (x, y, depth along Z) with rounded corners of radius `corner` (seen along Z)
/// and a 45-degree bevel of `bevel` around its front face (the face toward -Z, which the default
/// camera sees); flat front and back faces, smooth sides. The corner is clamped to half the smaller
/// side and the bevel to the corner and half the depth; `cornerSegments` is at least 1.
std::unique_ptr<Mesh> CreatePlate(Vector3 size, float corner, float bevel, int cornerSegments = 8);
/// A soft shadow for a plate: a flat rounded rectangle of `size` in the XY plane facing -Z whose
/// texture coordinate u is 1 inside and falls to 0 over `blur` beyond its outline (the "Shadow"
/// shader takes u as coverage).
std::unique_ptr<Mesh> CreateSoftShadow(Vector2 size, float corner, float blur, int cornerSegments = 8);

}  // namespace engine::primitives
