#pragma once
// Colour tweens of a material's named property, e.g. a fade of "_EmissionColor" to opaque black.
//
// `Material` is the engine's material type or any engine object with GetColor(name) and
// SetColor(name, Color); this module does not depend on the renderer. The material belongs to its
// renderer, not to the component that starts the tween, so the tween keeps writing after that
// component is gone; it ends silently only when the material itself is destroyed. The tween's
// target (for kill-by-target) is the material.

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/ValueTween.h"

namespace engine::tween {

template <class Material>
Tween ColorProperty(Material& material, std::string_view property, Color end, float duration) {
    Material* m = &material;
    auto access = Access([m, name = std::string(property)] { return m->GetColor(name); },
                         [m, name = std::string(property)](Color c) { m->SetColor(name, c); },
                         [ref = Ref<Material>(material)] { return static_cast<bool>(ref); }, m);
    return To(TweenEngine::Current(), std::move(access), end, duration);
}

}  // namespace engine::tween
