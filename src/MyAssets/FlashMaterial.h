#pragma once
// FlashMaterial: lights one renderer's emission for a moment. Each Flash() sets the "_EmissionColor"
// of the target renderer's first material to Color at once, then fades it to opaque black over
// Duration seconds of game time (out-quad). The material is the renderer's own instance, taken once
// in the start step, so renderers that share an authored material flash independently. The
// material belongs to the renderer; a fade still running when this component goes keeps writing it
// until the fade ends (or the renderer, and with it the instance, goes).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class FlashMaterial : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(FlashMaterial)

    /// The renderer whose first material flashes.
    engine::Ref<engine::Renderer> Target;
    /// The emission colour shown at the start of a flash.
    engine::Color Color;
    /// Seconds of the fade back to opaque black.
    float Duration = 0;

    /// Sets the emission colour and starts one fade; returns at once. Throws MissingReferenceError
    /// before the start step has taken the material.
    void Flash();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    /// Takes element 0 of Target's own material instances (faults with no Target or no material).
    void OnStart() override;

    engine::Ref<engine::Material> _material;
};
