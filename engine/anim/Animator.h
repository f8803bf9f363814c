#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/anim/HumanoidPose.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/NameHash.h"

namespace engine {

class World;

// A small state machine over named parameters that poses a low-poly figure procedurally. The
// template declares the parameters, the states (each playing a HumanoidMotion, optionally with
// behaviours) and the transitions between them; the animator moves the bones named in
// HumanoidBoneNames below its own object, never its own transform, so others may turn the body.
//
// Each update: the default state is entered if none is playing (first update after enabling), else
// time advances; then at most one transition fires, Any State transitions first, each list in
// template order. Firing consumes the triggers its conditions test, tells the old state's
// behaviours OnStateExit and the new one's OnStateEnter, and blends the old pose into the new over
// the transition's duration. An Any State transition into the state already playing fires only
// when it consumes a trigger, so a held bool does not restart the state every frame.
//
// Setting or reading a parameter that is not declared with that type does nothing (reads give 0).
class Animator : public Component {
public:
    // The hash under which a parameter can be set quickly; stable across runs (32-bit FNV-1a).
    static constexpr int StringToHash(std::string_view name) { return static_cast<int>(NameHash(name)); }

    void SetBool(int hash, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int hash) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetInteger(int hash, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int hash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetFloat(int hash, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetTrigger(int hash);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    // Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(int hash) const;
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    // Empty until the first update after enabling.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    // Seconds since the current state was entered.
    double StateSeconds() const { return _stateSeconds; }
    // Cycles of the current state's motion played since it was entered.
    float NormalizedTime() const;
    // The cycle phase the pose is drawn at: normalized time plus the state's cycle offset.
    float CyclePhase() const;
    bool IsInTransition() const { return _blendDuration > 0.0f && _blendSeconds < _blendDuration; }
    // The pose of the last step, worked out when first asked for.
    const HumanoidPose& CurrentPose() const;
    int StateCount() const { return static_cast<int>(_states.size()); }

    // One step of the machine, then its pose written to the bones.
    void Advance(float dt);
    // One step of the machine alone; the bones keep their pose until WritePose.
    void Step(float dt);
    // Writes the current pose to the bones unless it is there already.
    void WritePose();

    // The world's animators enabled on active objects, in the order they were enabled.
    static const std::vector<Animator*>& Enabled(World& world);

    void Reflect(FieldVisitor& visitor) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Steps with the frame time. The pose is written now, or, while an AnimationSystem runs, by it
    // before the frame is drawn; in a world that is never drawn the pose is not kept at all.
    void Update() override;

private:
    void EnsureParameters() const;
    // Sets a value and notes the change, so the next step tests the transitions again.
    template <class T>
    void Assign(T& value, T newValue) {
        if (value == newValue) return;
        value = newValue;
        _mayTransition = true;
    }
    AnimatorParameter* Find(int hash, AnimatorParameterType type);
    const AnimatorParameter* Find(int hash, AnimatorParameterType type) const;
    const AnimatorParameter* FindAnyType(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    bool Holds(const AnimatorCondition& condition) const;
    bool CanFire(const AnimatorTransition& transition) const;
    const AnimatorTransition* ChooseTransition() const;
    void Consume(const AnimatorTransition& transition);
    // `keepPose` false: no one will see the pose, so what it is made of is not worked out.
    void StepMachine(float dt, bool keepPose);
    void Enter(int state, float blendSeconds, bool keepPose);
    void Validate(FieldVisitor& visitor) const;
    // Turns the names in states and transitions into indices, once they are all read.
    void Resolve();
    int ParameterIndex(std::string_view name) const;

    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _defaultState;  // empty: the first state
    // Values become live (hashed, set to their defaults) on first use, which may come before this
    // component wakes: a sibling's creation hook can set a parameter first.
    mutable std::vector<AnimatorParameter> _parameters;
    mutable bool _parametersReady = false;

    HumanoidRig _rig;
    int _current = -1;
    double _stateSeconds = 0.0;  // a state may last the whole run: a float sum would stall
    HumanoidPose _blendFrom;
    double _blendSeconds = 0.0;
    float _blendDuration = 0.0f;
    // False once a step found no transition to fire, until a parameter or the state changes: the
    // conditions cannot hold before then, so steps skip testing them (exit times aside).
    mutable bool _mayTransition = true;
    // What the pose of the last step is made of, taken at its end; the pose follows from them.
    float _posePhase = 0.0f;
    float _poseWeight = 1.0f;
    mutable HumanoidPose _pose;
    mutable bool _poseWorkedOut = true;
    bool _poseWritten = true;
    ComponentList<Animator>::Place _enabled;
};

}  // namespace engine
