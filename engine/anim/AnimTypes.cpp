/*
 * Registers the animator component, then the clip and controller asset types, with one registry
 * call for each type.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes() {
    TypeRegistry::Register<Animator>();
    TypeRegistry::Register<AnimationClip>();
    TypeRegistry::Register<AnimatorController>();
}

}  // namespace engine
