#pragma once
// engine::AnimatorService: the runtime service that evaluates every active and enabled Animator once
// per frame, in FramePhase::Animation, in the order they became active. Each animator is evaluated
// inside a guard naming its object, so one faulty animator does not stop the others.

#include <vector>

#include "engine/core/RuntimeService.h"

namespace engine {

class Animator;

class AnimatorService : public RuntimeService {
public:
    static AnimatorService& Current();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Tick(FramePhase phase, float deltaTime) override;

private:
    std::vector<Animator*> _animators;
};

}  // namespace engine
