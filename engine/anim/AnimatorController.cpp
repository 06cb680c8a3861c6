/*
 * Names each record's fields for the visitor, finds states and parameters by name, and checks the
 * finished data. Transitions, conditions and the default state refer to their targets by name; the
 * index lookups turn those names into list positions. AssetDatabase runs VisitFields first and
 * Validate after it, so the checks see filled lists, and a failure carries the JSON path of the
 * entry at fault.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

void AnimatorParameter::VisitFields(FieldVisitor& v) {
    v("Name", Name);
    v("Type", Type);
    v("DefaultBool", DefaultBool);
    v("DefaultFloat", DefaultFloat);
}

void AnimatorCondition::VisitFields(FieldVisitor& v) {
    v("Parameter", Parameter);
    v("Mode", Mode);
    v("Threshold", Threshold);
}

void AnimatorState::VisitFields(FieldVisitor& v) {
    v("Name", Name);
    v("Clip", Clip);
    v("Speed", Speed);
}

void AnimatorTransition::VisitFields(FieldVisitor& v) {
    v("From", From);
    v("To", To);
    v("Conditions", Conditions);
    v("HasExitTime", HasExitTime);
    v("ExitTime", ExitTime);
    v("Duration", Duration);
}

// Scans from the front, so the first of several equal names wins; Validate relies on that to find
// duplicates.
int AnimatorController::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < States.size(); ++i) {
        if (States[i].Name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::ParameterIndex(const std::string& name) const {
    for (size_t i = 0; i < Parameters.size(); ++i) {
        if (Parameters[i].Name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Without a DefaultState this gives 0 even when States is empty, which is why Validate tests for
// an empty list before it calls this.
int AnimatorController::DefaultStateIndex() const {
    return DefaultState.empty() ? 0 : StateIndex(DefaultState);
}

// Validate spells these names out again in its error paths, so a renamed field has to change in
// both places.
void AnimatorController::VisitFields(FieldVisitor& v) {
    v("Parameters", Parameters);
    v("States", States);
    v("DefaultState", DefaultState);
    v("Transitions", Transitions);
}

void AnimatorController::Validate() const {
    if (States.empty())
        throw AnimationDataError("$.fields.States", "a controller needs at least one state");
    for (size_t i = 0; i < States.size(); ++i) {
        const std::string at = "$.fields.States[" + std::to_string(i) + "]";
        if (!States[i].Clip)
            throw AnimationDataError(at + ".Clip", "state \"" + States[i].Name + "\" names no clip");
        // A name is a duplicate when its first match is an earlier entry: with Idle, Run, Idle the
        // lookup for entry 2 gives 0, so entry 2 is reported. "Any" is reserved because a From of
        // that name means every state.
        if (StateIndex(States[i].Name) != static_cast<int>(i) || States[i].Name == AnyState)
            throw AnimationDataError(at + ".Name", "the state name \"" + States[i].Name + "\" is taken");
    }
    for (size_t i = 0; i < Parameters.size(); ++i) {
        if (ParameterIndex(Parameters[i].Name) != static_cast<int>(i)) {
            throw AnimationDataError("$.fields.Parameters[" + std::to_string(i) + "].Name",
                                     "the parameter name \"" + Parameters[i].Name + "\" is taken");
        }
    }
    if (DefaultStateIndex() < 0)
        throw AnimationDataError("$.fields.DefaultState", "no state is named \"" + DefaultState + "\"");
    for (size_t i = 0; i < Transitions.size(); ++i) {
        const AnimatorTransition& t = Transitions[i];
        const std::string at = "$.fields.Transitions[" + std::to_string(i) + "]";
        if (t.From != AnyState && StateIndex(t.From) < 0)
            throw AnimationDataError(at + ".From", "no state is named \"" + t.From + "\"");
        // "Any" gets no exemption here: no state may bear that name, so it is refused as a target.
        if (StateIndex(t.To) < 0)
            throw AnimationDataError(at + ".To", "no state is named \"" + t.To + "\"");
        // An empty condition list holds trivially, so without an exit time such a transition could
        // be taken at once.
        if (t.Conditions.empty() && !t.HasExitTime)
            throw AnimationDataError(at, "a transition needs a condition or an exit time");
        for (size_t c = 0; c < t.Conditions.size(); ++c) {
            const AnimatorCondition& condition = t.Conditions[c];
            const std::string where = at + ".Conditions[" + std::to_string(c) + "]";
            const int p = ParameterIndex(condition.Parameter);
            if (p < 0) {
                throw AnimationDataError(where + ".Parameter",
                                         "unknown parameter \"" + condition.Parameter + "\"");
            }
            // Bool and Trigger both count as not float and accept If and IfNot; a Trigger tested
            // with Greater gives false against true and is refused.
            const bool isFloat = Parameters[static_cast<size_t>(p)].Type == AnimatorParameterType::Float;
            const bool comparesNumbers =
                condition.Mode == ConditionMode::Greater || condition.Mode == ConditionMode::Less;
            if (isFloat != comparesNumbers) {
                throw AnimationDataError(where + ".Mode", "the condition does not fit the parameter \"" +
                                                              condition.Parameter + "\"");
            }
        }
    }
}

}  // namespace engine
