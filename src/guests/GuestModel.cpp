/*
 * Passes a guest's state on to its animator. Walking is filtered down to changes, eating is
 * forwarded on each call, and the happy and idle variants are drawn at random.
 */
#include "guests/GuestModel.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

void GuestModel::SetIsWalking(bool isWalking) {
    // The walker tells its body every frame; the animator hears only the changes.
    if (_walkingTold && _isWalking == isWalking) return;
    // Lets the very first call through, even a false that equals the field's initial value.
    _walkingTold = true;
    _isWalking = isWalking;
    animator->SetBool(IsWalkingHash, isWalking);
}

void GuestModel::SetIsEating(bool isEating) {
    animator->SetBool(IsEatingHash, isEating);
}

void GuestModel::PlayHappyMotion() {
    // Goes through the setter so the remembered state keeps matching the animator.
    SetIsWalking(false);
    constexpr int triggers[] = {Happy1Hash, Happy2Hash, Happy3Hash};
    animator->SetTrigger(triggers[GetWorld().GetRandom().Range(0, 3)]);
}

void GuestModel::OnEnable() {
    // The upper end is exclusive, so this draws 1 or 2.
    animator->SetInteger(IdleAnimationNumberHash, GetWorld().GetRandom().Range(1, 3));
}

void GuestModel::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("animator", animator, {.required = true});
}
