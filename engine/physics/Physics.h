#pragma once
// engine::Physics: queries and settings of the current runtime's 3D physics world. Queries see
// the current transforms and enabled flags of the hit shapes, not those of the last step.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/HitShape.h"

namespace engine {

struct RaycastHit {
    Ref<HitShape> Shape;
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0;
};

class Physics {
public:
    /// Every enabled hit shape on a layer of `layerMask` that overlaps the oriented box, once each,
    /// in registration order. Triggers count when QueriesHitTriggers is on.
    static std::vector<Ref<HitShape>> OverlapBox(Vector3 center, Vector3 halfExtents,
                                                 Quaternion orientation = Quaternion::Identity(),
                                                 uint32_t layerMask = Layers::AllLayers);
    /// The same shapes, written into `hits`: cleared first, its capacity kept. A caller that keeps
    /// the vector between queries makes them without heap allocation once it has grown.
    static void OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t layerMask,
                           std::vector<Ref<HitShape>>& hits);
    /// The closest enabled hit shape along the ray within `maxDistance`.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = math::Infinity,
                                             uint32_t layerMask = Layers::AllLayers);
    /// Sweeps `shape` (as it stands now) along `direction` and returns the first enabled
    /// non-trigger shape it would touch within `maxDistance`: Distance is how far it can travel,
    /// Normal faces against the motion. The shape itself, shapes moving with the same body and
    /// pairs set to ignore each other are skipped. None for a shape outside the world.
    static std::optional<RaycastHit> ShapeCast(const HitShape& shape, Vector3 direction, float maxDistance,
                                               uint32_t layerMask = Layers::AllLayers);
    /// The closest enabled non-trigger hit shape under a screen point, seen from Camera::Main()
    /// up to its far clip; none without a main camera.
    static Ref<HitShape> PickShape(Vector2 screenPoint);

    static void IgnoreCollision(HitShape& a, HitShape& b, bool ignore = true);
    static bool GetIgnoreCollision(const HitShape& a, const HitShape& b);

    /// Whether queries report trigger shapes (on by default).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
};

}  // namespace engine
