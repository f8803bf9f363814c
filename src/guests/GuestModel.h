#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The visible body of a guest; owns the animator parameters that the walker and the templates use.
class GuestModel : public engine::Component {
public:
    static constexpr int Happy1Hash = engine::Animator::StringToHash("Happy 1");
    static constexpr int Happy2Hash = engine::Animator::StringToHash("Happy 2");
    static constexpr int Happy3Hash = engine::Animator::StringToHash("Happy 3");
    static constexpr int IsWalkingHash = engine::Animator::StringToHash("Is Walking");
    static constexpr int IsEatingHash = engine::Animator::StringToHash("Is Eating");
    static constexpr int IdleAnimationNumberHash = engine::Animator::StringToHash("Idle Animation Number");

    // The body's animator, set in the template.
    engine::Ref<engine::Animator> animator;

    void SetIsWalking(bool isWalking);
    void SetIsEating(bool isEating);
    // Stops the walk and plays one of the three happy motions, each with equal chance.
    void PlayHappyMotion();

    // Every enabling draws the idle variant anew, so guests standing together do not move alike.
    void OnEnable() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    // What the animator was last told of walking; the animator's parameters are this model's alone.
    bool _isWalking = false;
    bool _walkingTold = false;
};
