#include "engine/anim/AnimatorService.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

AnimatorService& AnimatorService::Current() {
    return Runtime::Current().Service<AnimatorService>();
}

void AnimatorService::Add(Animator& animator) {
    _animators.push_back(&animator);
}

void AnimatorService::Remove(Animator& animator) {
    const auto it = std::find(_animators.begin(), _animators.end(), &animator);
    if (it != _animators.end())
        _animators.erase(it);
}

void AnimatorService::Tick(FramePhase phase, float deltaTime) {
    if (phase != FramePhase::Animation)
        return;
    // An animator does not add or remove animators while it evaluates, so the list is stable here.
    for (Animator* animator : _animators)
        Guarded(animator->Owner().Name(), [&] { animator->Evaluate(deltaTime); });
}

}  // namespace engine
