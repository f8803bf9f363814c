#pragma once

namespace engine {

class Animator;
class FieldVisitor;

// Code attached to an animator state in the template, by its registered type name. Each animator
// gets its own instances, made when its template is read.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // In the animator's first update after the state was entered, before the pose of that frame.
    virtual void OnStateEnter(Animator& /*animator*/) {}
    virtual void OnStateExit(Animator& /*animator*/) {}
    virtual void Reflect(FieldVisitor& /*visitor*/) {}
};

}  // namespace engine
