/*
 * Runs a state machine over named parameters and derives a figure's pose from the state playing.
 * Reading a template fills the lists, checks the names in them and turns them into indices, which
 * the steps then use. Setters only change values and note the change; StepMachine moves the
 * clocks, fires a transition if one is due and records the phase and blend weight. The pose is
 * worked out from these on first request and reaches the bones through WritePose, called from
 * Update or, when the world has an AnimationSystem, from its Render.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// CurrentStateName returns a reference, so the empty name it gives when no state plays has to
// outlive the call.
const std::string NoState;

ComponentList<Animator>& EnabledList(World& world) {
    return world.Registry<ComponentList<Animator>>();
}

// Both types keep their value in the parameter's flag, so the If and IfNot tests serve either.
bool IsFlag(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

// Float takes only Greater and Less, so Equals on a Float is refused; Int takes these two as well
// as Equals and NotEqual.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    const bool flagMode = mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    if (IsFlag(type)) return flagMode;
    if (type == AnimatorParameterType::Float)
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    return !flagMode;
}

void ReflectBehaviour(FieldVisitor& visitor, std::unique_ptr<StateMachineBehaviour>& behaviour) {
    const auto& registry = StateMachineBehaviourRegistry::Instance();
    std::string type = behaviour ? registry.NameOf(*behaviour) : std::string();
    visitor.Field("type", type, {.required = true});
    // The visitor may have put another name into type. The object is replaced only then, so
    // reading the same type again keeps the existing behaviour and just updates its fields.
    if (!behaviour || registry.NameOf(*behaviour) != type) behaviour = registry.Create(type);
    if (!behaviour) return visitor.Invalid("type", "no state behaviour is registered as \"" + type + "\"");
    behaviour->Reflect(visitor);
}

void ReflectState(FieldVisitor& visitor, AnimatorState& state) {
    visitor.Field("name", state.name, {.required = true});
    visitor.Enum("motion", state.motion, HumanoidMotionNames);
    visitor.Field("speed", state.speed, {.min = 0, .unit = "x"});
    visitor.Field("cycleOffsetParameter", state.cycleOffsetParameter);
    visitor.NestedList("behaviours", state.behaviours, ReflectBehaviour);
}

void ReflectTransition(FieldVisitor& visitor, AnimatorTransition& transition) {
    visitor.Field("from", transition.from, {.required = true});
    visitor.Field("to", transition.to, {.required = true});
    visitor.NestedList("conditions", transition.conditions,
                       [](FieldVisitor& v, AnimatorCondition& condition) {
                           v.Field("parameter", condition.parameter, {.required = true});
                           v.Enum("mode", condition.mode, AnimatorConditionModeNames);
                           v.Field("threshold", condition.threshold);
                       });
    visitor.Field("hasExitTime", transition.hasExitTime);
    visitor.Field("exitTime", transition.exitTime, {.min = 0, .unit = "cycles"});
    visitor.Field("duration", transition.duration, {.min = 0, .unit = "s"});
}
}  // namespace

void Animator::Reflect(FieldVisitor& visitor) {
    // A reader that brings a new list of parameters makes their values start again from the defaults.
    visitor.NestedList(
        "parameters", _parameters.size(),
        [this](size_t size) {
            _parameters.resize(size);
            _parametersReady = false;
        },
        [this](size_t index, FieldVisitor& v) {
            AnimatorParameter& parameter = _parameters[index];
            v.Field("name", parameter.name, {.required = true});
            v.Enum("type", parameter.type, AnimatorParameterTypeNames);
            v.Field("default", parameter.defaultValue);
        });
    visitor.NestedList("states", _states, ReflectState);
    visitor.NestedList("transitions", _transitions, ReflectTransition);
    visitor.Field("defaultState", _defaultState);
    // Validate looks everything up by name and so does not need the indices, which Resolve renews
    // each time because the lists they point into may have changed.
    Validate(visitor);
    Resolve();
}

void Animator::Resolve() {
    _mayTransition = true;
    for (AnimatorState& state : _states) {
        state.cycleOffsetIndex = ParameterIndex(state.cycleOffsetParameter);
        // Cleared for every state first, as the loop over the transitions only ever sets it.
        state.leftOnTime = false;
    }
    for (AnimatorTransition& t : _transitions) {
        // AnyState gives -1 here as long as no state bears that name, and ChooseTransition takes a
        // negative fromState as leaving from whichever state is playing.
        t.fromState = StateIndex(t.from);
        t.toState = StateIndex(t.to);
        // Time alone can make such a transition fire, so the states it may leave are marked for
        // testing at every step. One from state 1 marks state 1 only; one from Any State marks
        // them all.
        if (t.hasExitTime)
            for (size_t i = 0; i < _states.size(); ++i)
                if (t.fromState < 0 || t.fromState == static_cast<int>(i)) _states[i].leftOnTime = true;
        t.testsTrigger = false;
        for (AnimatorCondition& c : t.conditions) {
            c.parameterIndex = ParameterIndex(c.parameter);
            t.testsTrigger |=
                c.parameterIndex >= 0 && _parameters[c.parameterIndex].type == AnimatorParameterType::Trigger;
        }
    }
}

int Animator::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// The set of names serves parameters first and, once cleared, states, so a state may share its
// name with a parameter. An empty cycleOffsetParameter or default state is accepted as not given.
void Animator::Validate(FieldVisitor& visitor) const {
    std::set<std::string, std::less<>> names;
    for (const AnimatorParameter& parameter : _parameters)
        if (!names.insert(parameter.name).second)
            visitor.Invalid("parameters", "\"" + parameter.name + "\" is declared twice");
    names.clear();
    for (const AnimatorState& state : _states) {
        if (!names.insert(state.name).second)
            visitor.Invalid("states", "\"" + state.name + "\" is declared twice");
        const AnimatorParameter* offset = FindAnyType(state.cycleOffsetParameter);
        if (!state.cycleOffsetParameter.empty() && (!offset || offset->type != AnimatorParameterType::Float))
            visitor.Invalid("states", "state \"" + state.name + "\": cycleOffsetParameter \"" +
                                          state.cycleOffsetParameter + "\" is not a Float parameter");
    }
    if (!_defaultState.empty() && StateIndex(_defaultState) < 0)
        visitor.Invalid("defaultState", "no state is named \"" + _defaultState + "\"");
    for (const AnimatorTransition& t : _transitions) {
        const std::string where = "transition \"" + t.from + "\" -> \"" + t.to + "\": ";
        if (t.from != AnimatorTransition::AnyState && StateIndex(t.from) < 0)
            visitor.Invalid("transitions", where + "no state is named \"" + t.from + "\"");
        if (StateIndex(t.to) < 0)
            visitor.Invalid("transitions", where + "no state is named \"" + t.to + "\"");
        for (const AnimatorCondition& c : t.conditions) {
            const AnimatorParameter* parameter = FindAnyType(c.parameter);
            if (!parameter)
                visitor.Invalid("transitions", where + "no parameter is named \"" + c.parameter + "\"");
            else if (!ModeFits(c.mode, parameter->type))
                visitor.Invalid("transitions",
                                where + "the test of \"" + c.parameter + "\" does not fit its type");
        }
    }
}

// Const because getters may be the first to need the values. Each default is stored in all three
// forms: 2.6 becomes flag true, integer 3 and number 2.6. Later calls return at once, so values
// set in the meantime are kept.
void Animator::EnsureParameters() const {
    if (_parametersReady) return;
    for (AnimatorParameter& parameter : _parameters) {
        parameter.hash = StringToHash(parameter.name);
        parameter.flag = parameter.defaultValue != 0.0f;
        parameter.integer = static_cast<int>(std::lround(parameter.defaultValue));
        parameter.number = parameter.defaultValue;
    }
    _parametersReady = true;
    _mayTransition = true;
}

// Name hash and type must both match, so asking for a Bool that is declared as a Float finds
// nothing. The pointer holds only until the parameter list is resized.
const AnimatorParameter* Animator::Find(int hash, AnimatorParameterType type) const {
    EnsureParameters();
    for (const AnimatorParameter& parameter : _parameters)
        if (parameter.hash == hash && parameter.type == type) return &parameter;
    return nullptr;
}

AnimatorParameter* Animator::Find(int hash, AnimatorParameterType type) {
    return const_cast<AnimatorParameter*>(static_cast<const Animator&>(*this).Find(hash, type));
}

const AnimatorParameter* Animator::FindAnyType(std::string_view name) const {
    for (const AnimatorParameter& parameter : _parameters)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    return Find(StringToHash(name), type) != nullptr;
}

void Animator::SetBool(int hash, bool value) {
    if (AnimatorParameter* p = Find(hash, AnimatorParameterType::Bool)) Assign(p->flag, value);
}

bool Animator::GetBool(int hash) const {
    const AnimatorParameter* p = Find(hash, AnimatorParameterType::Bool);
    return p && p->flag;
}

void Animator::SetInteger(int hash, int value) {
    if (AnimatorParameter* p = Find(hash, AnimatorParameterType::Int)) Assign(p->integer, value);
}

int Animator::GetInteger(int hash) const {
    const AnimatorParameter* p = Find(hash, AnimatorParameterType::Int);
    return p ? p->integer : 0;
}

void Animator::SetFloat(int hash, float value) {
    if (AnimatorParameter* p = Find(hash, AnimatorParameterType::Float)) Assign(p->number, value);
}

float Animator::GetFloat(int hash) const {
    const AnimatorParameter* p = Find(hash, AnimatorParameterType::Float);
    return p ? p->number : 0.0f;
}

// Triggers do not add up: setting one that is already set changes nothing, so two calls before a
// step can be consumed only once.
void Animator::SetTrigger(int hash) {
    if (AnimatorParameter* p = Find(hash, AnimatorParameterType::Trigger)) Assign(p->flag, true);
}

// Clearing a set trigger counts as a change too, since an IfNot condition may hold from then on.
void Animator::ResetTrigger(int hash) {
    if (AnimatorParameter* p = Find(hash, AnimatorParameterType::Trigger)) Assign(p->flag, false);
}

bool Animator::IsTriggerSet(int hash) const {
    const AnimatorParameter* p = Find(hash, AnimatorParameterType::Trigger);
    return p && p->flag;
}

const std::string& Animator::CurrentStateName() const {
    return _current >= 0 ? _states[_current].name : NoState;
}

float Animator::NormalizedTime() const {
    if (_current < 0) return 0.0f;
    const AnimatorState& state = _states[_current];
    // Not wrapped at whole cycles: 3 seconds at speed 2 in a motion of 1.5 seconds per cycle give
    // 4.
    return static_cast<float>(_stateSeconds * state.speed / MotionCycleSeconds(state.motion));
}

float Animator::CyclePhase() const {
    if (_current < 0) return 0.0f;
    EnsureParameters();
    const AnimatorState& state = _states[_current];
    const int offset = state.cycleOffsetIndex;
    double phase = _stateSeconds * state.speed / MotionCycleSeconds(state.motion) +
                   (offset >= 0 ? _parameters[offset].number : 0.0f);
    // Whole cycles past the first are dropped before the phase becomes a float: a loop needs only the
    // fraction, a gesture only to know it is over, and a state held for days keeps a smooth phase.
    if (std::abs(phase) >= 2.0) phase = std::copysign(1.0, phase) + (phase - std::floor(phase));
    // A phase of 5.25 has become 1.25 and one of -3.25 has become -0.25, while 1.6 passes
    // unchanged.
    return static_cast<float>(phase);
}

int Animator::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

// A condition whose parameter was not found never holds, whatever its mode, so its transition
// cannot fire.
bool Animator::Holds(const AnimatorCondition& condition) const {
    EnsureParameters();
    if (condition.parameterIndex < 0) return false;
    const AnimatorParameter* p = &_parameters[condition.parameterIndex];
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return IsFlag(p->type) && p->flag;
        case AnimatorConditionMode::IfNot:
            return IsFlag(p->type) && !p->flag;
        case AnimatorConditionMode::Greater:
            return p->type == AnimatorParameterType::Float ? p->number > condition.threshold
                                                           : p->integer > condition.threshold;
        case AnimatorConditionMode::Less:
            return p->type == AnimatorParameterType::Float ? p->number < condition.threshold
                                                           : p->integer < condition.threshold;
        case AnimatorConditionMode::Equals:
            // The threshold is a float, so it is rounded to the nearest whole number first: 2.6
            // tests for 3.
            return p->integer == std::lround(condition.threshold);
        case AnimatorConditionMode::NotEqual:
            return p->integer != std::lround(condition.threshold);
    }
    return false;
}

bool Animator::CanFire(const AnimatorTransition& transition) const {
    // With neither conditions nor an exit time, all_of over the empty list would be true and the
    // transition would fire at every step.
    if (transition.conditions.empty() && !transition.hasExitTime) return false;
    // Compares cycles played, without the state's cycle offset. As the count is not wrapped, an
    // exit time of 0.9 stays reached after the first cycle, and the conditions may come to hold
    // later.
    if (transition.hasExitTime && NormalizedTime() < transition.exitTime) return false;
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const AnimatorCondition& c) { return Holds(c); });
}

const AnimatorTransition* Animator::ChooseTransition() const {
    for (const AnimatorTransition& t : _transitions)
        if (t.fromState < 0 && (t.toState != _current || t.testsTrigger) && CanFire(t)) return &t;
    for (const AnimatorTransition& t : _transitions)
        if (t.fromState >= 0 && t.fromState == _current && CanFire(t)) return &t;
    return nullptr;
}

// Runs before Enter, so a trigger that a behaviour sets while the states change survives for the
// next step. The flag is written directly because Enter marks the transitions for testing anyway.
void Animator::Consume(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions) {
        if (c.parameterIndex < 0) continue;
        AnimatorParameter& parameter = _parameters[c.parameterIndex];
        if (parameter.type == AnimatorParameterType::Trigger) parameter.flag = false;
    }
}

// The old state's behaviours are told while it is still current, the new one's when its clock
// already stands at zero.
void Animator::Enter(int state, float blendSeconds, bool keepPose) {
    if (_current >= 0)
        for (auto& behaviour : _states[_current].behaviours) behaviour->OnStateExit(*this);
    // Has to come before _current changes, as the pose may still have to be worked out from the
    // old state's motion. During a running blend this takes the mixed pose, so the next blend
    // starts from what was showing.
    if (keepPose) _blendFrom = CurrentPose();
    _blendDuration = blendSeconds;
    _blendSeconds = 0.0f;
    _current = state;
    _stateSeconds = 0.0f;
    _mayTransition = true;
    for (auto& behaviour : _states[_current].behaviours) behaviour->OnStateEnter(*this);
}

void Animator::Advance(float dt) {
    Step(dt);
    WritePose();
}

void Animator::Step(float dt) {
    StepMachine(dt, true);
}

void Animator::StepMachine(float dt, bool keepPose) {
    if (_states.empty()) return;
    if (_current < 0) {
        // An empty or unknown default state gives -1, which max turns into the first state; the
        // list is known not to be empty here. The state starts at zero seconds, without this
        // step's dt.
        Enter(std::max(0, StateIndex(_defaultState)), 0.0f, keepPose);
    } else {
        _stateSeconds += dt;
        _blendSeconds += dt;
    }
    if (_mayTransition || _states[_current].leftOnTime) {
        if (const AnimatorTransition* transition = ChooseTransition()) {
            Consume(*transition);
            Enter(transition->toState, transition->duration, keepPose);
        } else {
            // Reached only when nothing fired; after a firing, Enter has left the flag true so
            // that the new state's transitions get their test in the next step.
            _mayTransition = false;
        }
    }
    if (!keepPose) return;
    // Phase and weight are fixed now, so a parameter set after the step does not alter a pose
    // worked out later. A blend 0.1 seconds into 0.25 has weight 0.4; past its end the weight
    // stays 1, and a duration of zero gives 1 without dividing.
    _posePhase = CyclePhase();
    _poseWeight =
        _blendDuration > 0.0f ? static_cast<float>(std::min(1.0, _blendSeconds / _blendDuration)) : 1.0f;
    _poseWorkedOut = false;
    _poseWritten = false;
}

// Evaluates the motion at most once per step and keeps the result. With no state playing, the pose
// held last is returned unchanged.
const HumanoidPose& Animator::CurrentPose() const {
    if (!_poseWorkedOut && _current >= 0) {
        const HumanoidPose target = EvaluateMotion(_states[_current].motion, _posePhase);
        _pose = HumanoidPose::Blend(_blendFrom, target, _poseWeight);
    }
    _poseWorkedOut = true;
    return _pose;
}

void Animator::WritePose() {
    if (_poseWritten) return;
    _rig.Apply(CurrentPose());
    _poseWritten = true;
}

const std::vector<Animator*>& Animator::Enabled(World& world) {
    return EnabledList(world).Items();
}

// Values that a sibling set earlier are kept, as EnsureParameters has then already run.
void Animator::Awake() {
    EnsureParameters();
    _rig.Bind(GetTransform());
}

// With -1 the next step enters the default state again, and no OnStateExit is sent for the state
// that played before disabling. Parameters keep their values.
void Animator::OnEnable() {
    _current = -1;
    _blendDuration = 0.0f;
    EnabledList(GetWorld()).Add(*this, _enabled);
}

void Animator::OnDisable() {
    EnabledList(GetWorld()).Remove(_enabled);
}

void Animator::Update() {
    const AnimationSystem* system = AnimationSystem::Of(GetWorld());
    // Without a system the pose is written right below, so it has to be kept; with one, that
    // depends on whether the world is ever drawn.
    StepMachine(GetWorld().GetTime().DeltaTime(), !system || system->EverDrawn());
    if (!system) WritePose();
}

}  // namespace engine
