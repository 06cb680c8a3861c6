/*
 * Plays a controller's states on the transforms under the animator's object and cross-fades
 * between them. Bind resolves paths and state names once into pointers and indices. Evaluate then
 * advances the state times, ends a finished fade, takes at most one transition and writes the pose
 * through Apply. The parameter setters only store values, which the next Evaluate reads when it
 * tests transitions. _bound is null until a bind has succeeded, and without it Evaluate does
 * nothing and parameter lookups fail.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/AnimatorService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The transform at `path` ("A/B", "" for `root` itself) under `root`, or nullptr.
Transform* FindPath(Transform& root, const std::string& path) {
    // Goes down one level per name. Among siblings of the same name the first one wins, so a later
    // one cannot be reached by path.
    Transform* at = &root;
    size_t begin = 0;
    while (at && begin < path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        const std::string_view name(path.data() + begin, end - begin);
        Transform* next = nullptr;
        for (Transform* child : at->Children()) {
            if (child->Owner().Name() == name) {
                next = child;
                break;
            }
        }
        at = next;
        // Skips the slash. After the last name this lands past the end and stops the loop:
        // "Arm/Pickaxe" gives 4, then 12, with a size of 11.
        begin = end + 1;
    }
    return at;
}

const char* TypeWord(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "";
}

}  // namespace

void Animator::SetController(Ref<AnimatorController> controller) {
    _controller = controller;
    Bind();
}

// Clears _bound first and sets it last, so an exception on the way leaves the animator unbound. A
// successful bind restarts everything: parameters return to their defaults, the default state
// plays from 0 and a running fade is dropped. Targets are kept as pointers, so objects renamed or
// moved later stay the targets until the next bind.
void Animator::Bind() {
    _bound = nullptr;
    if (!_controller)
        return;
    const AnimatorController& controller = *_controller;
    // Files were checked when loaded; a controller built in code is checked here, so no index used
    // below can be out of range.
    const auto check = [](const AnimationAsset& asset) {
        try {
            asset.Validate();
        } catch (const AnimationDataError& error) {
            throw std::runtime_error(asset.Describe() + ": " + error.Path + ": " + error.what());
        }
    };
    check(controller);
    for (const AnimatorState& state : controller.States)
        check(*state.Clip);
    std::vector<Channel> channels;
    std::vector<StateBinding> states(controller.States.size());
    for (size_t s = 0; s < controller.States.size(); ++s) {
        const AnimationClip& clip = *controller.States[s].Clip;
        for (size_t c = 0; c < clip.Curves.size(); ++c) {
            const AnimationCurve& curve = clip.Curves[c];
            Transform* target = FindPath(GetTransform(), curve.Path);
            if (!target) {
                throw std::runtime_error(clip.Describe() + ": $.fields.Curves[" + std::to_string(c) +
                                         "].Path: no object \"" + curve.Path + "\" under \"" +
                                         std::string(Owner().Name()) + "\"");
            }
            // Curves of different states that drive the same property of the same object share one
            // channel, which lets a fade pair their samples. If Idle and Walk both key the
            // position of "Arm", both refer to one channel index.
            const auto same = [&](const Channel& ch) {
                return ch.Target == target && ch.Property == curve.Property;
            };
            auto it = std::find_if(channels.begin(), channels.end(), same);
            if (it == channels.end()) {
                channels.push_back({target, curve.Property});
                // push_back may have moved the vector's storage, so the iterator is taken again.
                it = channels.end() - 1;
            }
            // Points into the clip's own curve list, which must not be resized while this binding
            // is in use.
            states[s].Curves.push_back({static_cast<size_t>(it - channels.begin()), &curve});
        }
    }
    _channels = std::move(channels);
    _states = std::move(states);
    _transitionFrom.clear();
    _transitionTo.clear();
    for (const AnimatorTransition& t : controller.Transitions) {
        // -1 marks an any-state transition; Evaluate tests for it by sign.
        _transitionFrom.push_back(t.From == AnimatorController::AnyState ? -1
                                                                         : controller.StateIndex(t.From));
        _transitionTo.push_back(controller.StateIndex(t.To));
    }
    _parameters.assign(controller.Parameters.size(), {});
    for (size_t i = 0; i < controller.Parameters.size(); ++i)
        _parameters[i] = {controller.Parameters[i].DefaultBool, controller.Parameters[i].DefaultFloat};
    // Both sample buffers get one slot per channel here, so sampling can index them by channel
    // without resizing.
    _from.assign(_channels.size(), {});
    _to.assign(_channels.size(), {});
    // A negative default index falls back to the first state.
    _current = {std::max(controller.DefaultStateIndex(), 0), 0};
    _previous = {};
    _fadeElapsed = _fadeDuration = 0;
    _bound = &controller;
}

// Returns -1 for an unknown name, a parameter of another type or an unbound animator, and callers
// then ignore the write or return a default. The error is logged once per name, so a caller that
// runs each frame does not flood the log. The list of reported names is kept across binds.
int Animator::Parameter(const std::string& name, AnimatorParameterType type) const {
    const int index = _bound ? _bound->ParameterIndex(name) : -1;
    if (index >= 0 && _bound->Parameters[static_cast<size_t>(index)].Type == type)
        return index;
    if (std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
        _warned.push_back(name);
        Log::Error(std::string(Owner().Name()) + ": the animator has no " + TypeWord(type) + " parameter \"" +
                   name + "\"");
    }
    return -1;
}

void Animator::SetBool(const std::string& name, bool value) {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    if (i >= 0)
        _parameters[static_cast<size_t>(i)].Bool = value;
}

void Animator::SetFloat(const std::string& name, float value) {
    const int i = Parameter(name, AnimatorParameterType::Float);
    if (i >= 0)
        _parameters[static_cast<size_t>(i)].Float = value;
}

void Animator::SetTrigger(const std::string& name) {
    const int i = Parameter(name, AnimatorParameterType::Trigger);
    // A trigger is stored in the same Bool field as a bool parameter. It stays set until a
    // transition that tests it is taken, or until ResetTrigger or a new bind clears it.
    if (i >= 0)
        _parameters[static_cast<size_t>(i)].Bool = true;
}

void Animator::ResetTrigger(const std::string& name) {
    const int i = Parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0)
        _parameters[static_cast<size_t>(i)].Bool = false;
}

bool Animator::GetBool(const std::string& name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && _parameters[static_cast<size_t>(i)].Bool;
}

float Animator::GetFloat(const std::string& name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? _parameters[static_cast<size_t>(i)].Float : 0.0f;
}

bool Animator::GetTrigger(const std::string& name) const {
    const int i = Parameter(name, AnimatorParameterType::Trigger);
    return i >= 0 && _parameters[static_cast<size_t>(i)].Bool;
}

const std::string& Animator::CurrentStateName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return _bound ? _bound->States[static_cast<size_t>(_current.State)].Name : none;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    // The index is used unchecked, so each condition must name a parameter of the bound
    // controller.
    const ParameterValue& p = _parameters[static_cast<size_t>(_bound->ParameterIndex(condition.Parameter))];
    switch (condition.Mode) {
        case ConditionMode::If:
            return p.Bool;
        case ConditionMode::IfNot:
            return !p.Bool;
        case ConditionMode::Greater:
            // Both float comparisons are strict: a value equal to the threshold meets neither
            // Greater nor Less.
            return p.Float > condition.Threshold;
        case ConditionMode::Less:
            return p.Float < condition.Threshold;
    }
    return false;
}

// A transition without conditions depends on its exit time alone, or is free at once if it has
// none.
bool Animator::CanTake(const AnimatorTransition& transition, const Playing& from) const {
    if (transition.HasExitTime) {
        const float length = _bound->States[static_cast<size_t>(from.State)].Clip->Length;
        // ExitTime is a fraction of the clip's length, compared with time that is not wrapped. For
        // a 2 s clip, 0.75 means 1.5 s, and 1.5 means 3 s, halfway through the second loop.
        if (from.Time < transition.ExitTime * length)
            return false;
    }
    return std::all_of(transition.Conditions.begin(), transition.Conditions.end(),
                       [this](const AnimatorCondition& c) { return Holds(c); });
}

void Animator::Take(const AnimatorTransition& transition) {
    // Taking the transition uses up the triggers it tested. Plain bools keep their value.
    for (const AnimatorCondition& c : transition.Conditions) {
        const size_t p = static_cast<size_t>(_bound->ParameterIndex(c.Parameter));
        if (_bound->Parameters[p].Type == AnimatorParameterType::Trigger)
            _parameters[p].Bool = false;
    }
    const Playing target{_bound->StateIndex(transition.To), 0};
    // The outgoing state is saved before _current is overwritten, and its time goes on running
    // during the fade. With a duration of 0 the switch is immediate and _previous is not used.
    if (transition.Duration > 0) {
        _previous = _current;
        _fadeElapsed = 0;
        _fadeDuration = transition.Duration;
    }
    _current = target;
}

void Animator::Evaluate(float deltaTime) {
    if (!_bound || !_controller)
        return;
    const AnimatorController& controller = *_bound;
    _current.Time += deltaTime * controller.States[static_cast<size_t>(_current.State)].Speed;
    // The fade is advanced before transitions are considered, so a fade that ends in this call
    // allows a new transition in the same call. While one is running no transition is taken, and
    // triggers set meanwhile wait.
    if (_fadeDuration > 0) {
        _previous.Time += deltaTime * controller.States[static_cast<size_t>(_previous.State)].Speed;
        _fadeElapsed += deltaTime;
        if (_fadeElapsed >= _fadeDuration)
            _fadeDuration = _fadeElapsed = 0;
    }
    if (_fadeDuration <= 0) {
        // Any-state transitions first, then the current state's own, each in file order.
        for (int pass = 0; pass < 2; ++pass) {
            bool taken = false;
            for (size_t i = 0; i < controller.Transitions.size() && !taken; ++i) {
                const bool any = _transitionFrom[i] < 0;
                // The first pass skips any-state transitions into the current state; otherwise a
                // condition that stays true would keep restarting it. A state's own transition
                // back to itself is allowed in the second pass.
                if (pass == 0 ? (!any || _transitionTo[i] == _current.State)
                              : _transitionFrom[i] != _current.State)
                    continue;
                if (CanTake(controller.Transitions[i], _current)) {
                    Take(controller.Transitions[i]);
                    taken = true;
                }
            }
            if (taken)
                break;
        }
    }
    // A fade started just above has an elapsed time of 0, so this call still shows the outgoing
    // state's pose.
    Apply();
}

void Animator::SampleState(const Playing& playing, std::vector<Sample>& out) const {
    // The buffers are reused between calls, so old marks must go first. Channels this state has no
    // curve for stay unset.
    for (Sample& s : out)
        s.Set = false;
    const AnimationClip& clip = *_bound->States[static_cast<size_t>(playing.State)].Clip;
    const float time = clip.LocalTime(playing.Time);
    for (const CurveBinding& b : _states[static_cast<size_t>(playing.State)].Curves) {
        Sample& s = out[b.Channel];
        s.Set = true;
        if (b.Curve->Property == AnimatedProperty::LocalRotation)
            s.Rotation = b.Curve->SampleRotation(time);
        else
            s.Value = b.Curve->Sample(time);
    }
}

void Animator::Apply() {
    SampleState(_current, _to);
    const bool fading = _fadeDuration > 0;
    // A fade 0.1 s into its 0.25 s has weight 0.4: 40% of the new state and 60% of the old.
    const float weight = fading ? _fadeElapsed / _fadeDuration : 1.0f;
    if (fading)
        SampleState(_previous, _from);
    for (size_t i = 0; i < _channels.size(); ++i) {
        // A channel that only one side animates takes that side's value.
        const Sample* to = _to[i].Set ? &_to[i] : nullptr;
        const Sample* from = fading && _from[i].Set ? &_from[i] : nullptr;
        // A channel that neither state animates is not written and keeps the value its transform
        // already has.
        if (!to && !from)
            continue;
        if (!to)
            to = from;
        if (!from)
            from = to;
        Transform& target = *_channels[i].Target;
        switch (_channels[i].Property) {
            case AnimatedProperty::LocalPosition:
                target.SetLocalPosition(Vector3::Lerp(from->Value, to->Value, weight));
                break;
            case AnimatedProperty::LocalScale:
                target.SetLocalScale(Vector3::Lerp(from->Value, to->Value, weight));
                break;
            case AnimatedProperty::LocalRotation:
                target.SetLocalRotation(Quaternion::Slerp(from->Rotation, to->Rotation, weight));
                break;
        }
    }
}

void Animator::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("Controller", _controller);
}

// VisitFields stores a loaded controller without binding it, so that is done here. SetController
// binds by itself.
void Animator::OnCreate() {
    if (_controller)
        Bind();
}

void Animator::OnEnable() {
    // The flag pairs each Add with one Remove, even if enable or disable is called twice in a row.
    if (!_registered) {
        AnimatorService::Current().Add(*this);
        _registered = true;
    }
}

void Animator::OnDisable() {
    if (_registered) {
        AnimatorService::Current().Remove(*this);
        _registered = false;
    }
}

}  // namespace engine
