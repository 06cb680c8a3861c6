/*
 * Answers whether a character stands on ground with a single downward sweep per call, keeping no
 * state between calls.
 */
#include "engine/kit/GroundCheck.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/Physics.h"

namespace engine::kit {

ENGINE_REGISTER_TYPE(GroundCheck);

bool GroundCheck::IsGrounded() const {
    Ref<HitShape> shape = GetComponent<HitShape>();
    if (!shape)
        throw MissingReferenceError("GroundCheck on '" + Owner().Name() +
                                    "' needs a hit shape on its object");
    const auto hit = Physics::ShapeCast(*shape, {0, -1, 0}, Distance, GroundMask);
    // The normal's y is the cosine of the surface's tilt: a SlopeLimit of 45 needs about 0.7071,
    // and the 1e-4 slack keeps rounding from refusing a slope right at the limit.
    return hit && hit->Normal.y >= std::cos(SlopeLimit * math::Deg2Rad) - 1e-4f;
}

void GroundCheck::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("Distance", Distance);
    v("SlopeLimit", SlopeLimit);
    v("GroundMask", GroundMask);
}

}  // namespace engine::kit
