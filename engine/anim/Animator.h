#pragma once
// engine::Animator: plays an AnimatorController on the objects under its own object. Game code sets
// its parameters by name; the animators are evaluated once per frame by the AnimatorService, in the
// Animation phase after the tweens and before the late-frame steps (docs/frame-loop.md). A clip moves
// transforms, and so the hit shapes on them: the next physics step places kinematic bodies and static
// shapes there and reports the trigger contacts that result.
//
// Binding: when the animator has a controller on its creation step (or SetController is called), it
// finds the object of every curve path of every state's clip. A path that names no object under it
// throws an error naming the clip's file; the animator then stays still. Binding keeps every buffer
// the frames need, so a frame allocates nothing.
//
// Parameters: an unknown name, or a name of another type, logs an error once per name and changes
// nothing; reads of such a name give false or 0.

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    ENGINE_OBJECT_TYPE(Animator)

    Ref<AnimatorController> Controller() const { return _controller; }
    /// Replaces the controller and binds it at once (parameters to their defaults, the default state
    /// from its start). Throws like the creation step when a clip path names no object.
    void SetController(Ref<AnimatorController> controller);

    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    /// Sets the trigger; it stays set until a transition that tests it is taken.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool GetTrigger(const std::string& name) const;

    /// The playing state's name (the cross-fade target during a fade); empty while unbound.
    const std::string& CurrentStateName() const;
    /// Seconds the playing state has played (scaled by its speed).
    float CurrentStateTime() const { return _current.Time; }
    bool IsInTransition() const { return _fadeDuration > 0; }

    /// One evaluation step; the AnimatorService calls it once per frame with the scaled delta.
    void Evaluate(float deltaTime);

    void VisitFields(FieldVisitor& v) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    struct Channel {
        Transform* Target = nullptr;
        AnimatedProperty Property = AnimatedProperty::LocalPosition;
    };
    struct CurveBinding {
        size_t Channel;
        const AnimationCurve* Curve;
    };
    struct StateBinding {
        std::vector<CurveBinding> Curves;
    };
    struct Playing {
        int State = -1;
        float Time = 0;
    };
    struct ParameterValue {
        bool Bool = false;
        float Float = 0;
    };
    struct Sample {
        Vector3 Value;
        Quaternion Rotation;
        bool Set = false;
    };

    void Bind();
    int Parameter(const std::string& name, AnimatorParameterType type) const;
    bool Holds(const AnimatorCondition& condition) const;
    bool CanTake(const AnimatorTransition& transition, const Playing& from) const;
    void Take(const AnimatorTransition& transition);
    void SampleState(const Playing& playing, std::vector<Sample>& out) const;
    void Apply();

    Ref<AnimatorController> _controller;
    const AnimatorController* _bound = nullptr;
    std::vector<Channel> _channels;
    std::vector<StateBinding> _states;
    std::vector<int> _transitionFrom, _transitionTo;  // state indices; -1 for any state
    std::vector<ParameterValue> _parameters;
    std::vector<Sample> _from, _to;
    Playing _current, _previous;
    float _fadeElapsed = 0, _fadeDuration = 0;
    mutable std::vector<std::string> _warned;
    bool _registered = false;
};

}  // namespace engine
