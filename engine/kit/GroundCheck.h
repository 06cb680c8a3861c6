#pragma once
// engine::kit::GroundCheck: whether a character stands on ground. Each read of IsGrounded sweeps
// the character's own hit shape (the first hit shape on the check's object) a short
// Distance straight down: the flag is true when it meets a hit shape whose surface is no steeper
// than SlopeLimit. The check reads the world as it stands at that moment; triggers never count.
// A missing hit shape faults the read with MissingReferenceError.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"

namespace engine::kit {

class GroundCheck : public Component {
public:
    ENGINE_OBJECT_TYPE(GroundCheck)

    /// How far below the shape ground still counts, world units.
    float Distance = 0.1f;
    /// Steepest surface that counts as ground, degrees from horizontal.
    float SlopeLimit = 45.0f;
    uint32_t GroundMask = Layers::AllLayers;

    bool IsGrounded() const;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine::kit
