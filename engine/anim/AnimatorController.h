#pragma once
// engine::AnimatorController: the state machine an Animator plays. It declares parameters (bool,
// float, trigger), states that each play one clip, and transitions between them.
//
// Each frame the animator tests, while no cross-fade is running, the any-state transitions first
// and then those leaving the current state, each list in order; the first whose conditions all hold
// (and, with HasExitTime, whose source state has played at least ExitTime of its clip's length) is
// taken. Taking a transition consumes every trigger it tests, and cross-fades from the current pose
// to the target state over Duration seconds (at once for 0). A trigger stays set until a transition
// consumes it. An any-state transition is never taken into the state already playing.

#include <string>
#include <vector>

#include "engine/anim/AnimationAsset.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Trigger };

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Bool;
    bool DefaultBool = false;
    float DefaultFloat = 0;
    void VisitFields(FieldVisitor& v);
};

/// If / IfNot test a bool or a trigger (set / not set); Greater / Less compare a float with Threshold.
enum class ConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
    std::string Parameter;
    ConditionMode Mode = ConditionMode::If;
    float Threshold = 0;
    void VisitFields(FieldVisitor& v);
};

struct AnimatorState {
    std::string Name;
    Ref<AnimationClip> Clip;
    float Speed = 1;  // clip seconds per second
    void VisitFields(FieldVisitor& v);
};

struct AnimatorTransition {
    /// The name of the source state, or "Any" for an any-state transition.
    std::string From;
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1;  // in clip lengths of the source state's clip
    float Duration = 0;  // cross-fade, seconds
    void VisitFields(FieldVisitor& v);
};

class AnimatorController : public AnimationAsset {
public:
    ENGINE_OBJECT_TYPE(AnimatorController)
    static constexpr const char* AnyState = "Any";

    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorState> States;
    /// The state entered first; the first state when empty.
    std::string DefaultState;
    std::vector<AnimatorTransition> Transitions;

    /// Index of the state or parameter named `name`, -1 when there is none.
    int StateIndex(const std::string& name) const;
    int ParameterIndex(const std::string& name) const;
    int DefaultStateIndex() const;

    void VisitFields(FieldVisitor& v) override;
    /// Refuses a controller without states, a state without a clip, duplicate names, a transition
    /// naming an unknown state or parameter, a condition that does not fit its parameter's type,
    /// and a transition with neither a condition nor an exit time.
    void Validate() const override;
};

template <>
struct FieldCodec<AnimatorParameter> : RecordCodec<AnimatorParameter> {};
template <>
struct FieldCodec<AnimatorCondition> : RecordCodec<AnimatorCondition> {};
template <>
struct FieldCodec<AnimatorState> : RecordCodec<AnimatorState> {};
template <>
struct FieldCodec<AnimatorTransition> : RecordCodec<AnimatorTransition> {};

}  // namespace engine
