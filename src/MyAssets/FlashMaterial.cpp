/*
 * The start step caches one material, and each flash writes the bright colour to it directly, then
 * leaves the way back to a tween that works through callbacks. Flash keeps no handle to that
 * tween, so nothing here stops a fade once it has begun.
 */
#include "MyAssets/FlashMaterial.h"

#include <stdexcept>

#include "engine/core/MethodRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/ValueTween.h"

ENGINE_REGISTER_TYPE(FlashMaterial);
// Scene files may bind a flash to any callback list.
[[maybe_unused]] static const bool flashRegistered = engine::RegisterMethod("Flash", &FlashMaterial::Flash);

namespace {

// The name is looked up on the first call only; later flashes and the fade's callbacks reuse the
// id.
int EmissionColorId() {
    static const int id = engine::PropertyToId("_EmissionColor");
    return id;
}

}  // namespace

void FlashMaterial::OnStart() {
    const auto& materials = Target->Materials();
    if (materials.empty())
        throw std::out_of_range(ToString() + ": the target renderer " + Target->Owner().Name() +
                                " has no material");
    _material = materials[0];
}

void FlashMaterial::Flash() {
    engine::Material& material = *_material;
    // Written before the fade is created, so that it sets out from Color and not from what an
    // earlier flash left.
    material.SetColor(EmissionColorId(), Color);
    // The callbacks capture this pointer rather than the component, so a running fade does not
    // depend on the component's lifetime.
    engine::Material* target = &material;
    // The fade checks the material's liveness itself: it belongs to the renderer, not to us.
    auto access = engine::tween::Access([target] { return target->GetColor(EmissionColorId()); },
                                        [target](engine::Color c) { target->SetColor(EmissionColorId(), c); },
                                        [alive = _material] { return static_cast<bool>(alive); }, target);
    engine::tween::To(engine::TweenEngine::Current(), access, engine::Color::Black(), Duration);
}

void FlashMaterial::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("Target", Target);
    v("Color", Color);
    v("Duration", Duration);
}
