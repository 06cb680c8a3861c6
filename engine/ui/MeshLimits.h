#pragma once
// Bounds shared by the UI kit's generated meshes (tiled images, the guard layer's mesh).

namespace engine {

/// The most tiles a UI mesh lays along one axis. A sprite whose centre is a sliver of a pixel asks
/// for billions of tiles (more than an int holds); the tiles past this many are not drawn, so the
/// mesh stays bounded (256 x 256 tiles: 262,144 vertices) and the count is never converted out of
/// range. Counts are capped in floating point, before any conversion to an integer.
inline constexpr int MaxTilesPerAxis = 256;

}  // namespace engine
