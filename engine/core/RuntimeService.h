#pragma once
// A runtime service is a module's per-runtime state (the tween engine, stream schedulers, the task
// queue, the physics world, ...). The runtime creates each on first use and ticks every service in
// the frame phases below, in the order the services were created.

namespace engine {

class Scene;

/// The phases of one frame in which services run (see docs/frame-loop.md).
enum class FramePhase {
    PhysicsStep,    // once per fixed step, after the components' physics-step callbacks
    Input,          // pointer input, after the physics steps
    Routines,       // after the frame steps: timed routines whose wait has ended
    StreamDelays,   // reactive time and frame delays that are due
    Continuations,  // task continuations due on the system clock
    Tweens,         // tweens and sequences advance by the frame's scaled delta
    Animation,      // animators are evaluated, after the tweens and before the late-frame steps
    Render,         // after the late-frame steps
};

class RuntimeService {
public:
    virtual ~RuntimeService() = default;
    /// Called in every phase of every frame; `deltaTime` is the scaled frame delta
    /// (the fixed step in PhysicsStep).
    virtual void Tick(FramePhase phase, float deltaTime) {
        (void)phase;
        (void)deltaTime;
    }
    /// Called after a scene's objects have been destroyed by a scene load.
    virtual void OnSceneUnloaded(Scene& scene) { (void)scene; }
};

}  // namespace engine
