#include "engine/assets/EngineTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/HitShape2D.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WorldTextLabel.h"

namespace engine {

// An explicit list: a registration inside a static library's object file is linked only when
// something else in that file is used, so the engine's types are named here.
void RegisterEngineTypes() {
    TypeRegistry::Register<Transform>();
    TypeRegistry::Register<Camera>();
    // render
    TypeRegistry::Register<MeshFilter>();
    TypeRegistry::Register<MeshRenderer>();
    // physics
    TypeRegistry::Register<BoxHitShape>();
    TypeRegistry::Register<SphereHitShape>();
    TypeRegistry::Register<CapsuleHitShape>();
    TypeRegistry::Register<CylinderHitShape>();
    TypeRegistry::Register<RigidBody>();
    TypeRegistry::Register<HingeJoint>();
    TypeRegistry::Register<ConeTwistJoint>();
    TypeRegistry::Register<BoxHitShape2D>();
    TypeRegistry::Register<CircleHitShape2D>();
    TypeRegistry::Register<RigidBody2D>();
    // ui
    TypeRegistry::Register<RectTransform>();
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<CanvasScaler>();
    TypeRegistry::Register<CanvasRenderer>();
    TypeRegistry::Register<Image>();
    TypeRegistry::Register<TextLabel>();
    TypeRegistry::Register<CanvasGroup>();
    TypeRegistry::Register<Button>();
    TypeRegistry::Register<Toggle>();
    TypeRegistry::Register<ToggleGroup>();
    TypeRegistry::Register<Slider>();
    TypeRegistry::Register<WorldTextLabel>();
    // anim
    TypeRegistry::Register<Animator>();
    TypeRegistry::Register<AnimationClip>();
    TypeRegistry::Register<AnimatorController>();
}

}  // namespace engine
