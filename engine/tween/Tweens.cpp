/*
 * Creates tweens for game code and hands each one to the TweenSystem of the scene's world, where
 * it waits in the pending list until a step of its clock takes it. The transform functions wrap a
 * getter and a setter around one local property, register the tween through To or Punch, and then
 * bind it to the transform with Targeted. The references returned are for setting a tween up: the
 * system owns it and drops its pointer once the tween has ended.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Assert.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine::Tweens {

TweenSystem& SystemOf(const Scene& scene) {
    TweenSystem* system = TweenSystem::Of(scene.GetWorld());
    FERRIS_ASSERT(system != nullptr, "a tween plays on the TweenSystem of its scene's world");
    return *system;
}

namespace {
const Scene& SceneOf(const Transform& transform) {
    return transform.Object().GetScene();
}

// Runs after the tween is already queued, which is soon enough because adding only appends to the
// pending list and steps nothing. Handing back the concrete type lets callers chain calls such as
// From.
template <class T>
T& Targeted(T& tween, Transform& transform) {
    tween.SetTarget(transform);
    return tween;
}
}  // namespace

// The lambdas hold plain pointers: a tween calls them only while its target lives.

ValueTween<glm::vec3>& LocalMove(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return Targeted(To<glm::vec3>(
                        SceneOf(transform), [t] { return t->LocalPosition(); },
                        [t](glm::vec3 v) { t->SetLocalPosition(v); }, end, duration),
                    transform);
}

ValueTween<glm::quat>& LocalRotate(Transform& transform, glm::quat end, float duration) {
    Transform* t = &transform;
    // The setter normalizes each value it is given, the caller's end rotation included, so (2, 0,
    // 0, 0) reaches the transform as (1, 0, 0, 0).
    return Targeted(To<glm::quat>(
                        SceneOf(transform), [t] { return t->LocalRotation(); },
                        [t](glm::quat q) { t->SetLocalRotation(glm::normalize(q)); }, end, duration),
                    transform);
}

ValueTween<glm::vec3>& LocalScale(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return Targeted(To<glm::vec3>(
                        SceneOf(transform), [t] { return t->LocalScale(); },
                        [t](glm::vec3 v) { t->SetLocalScale(v); }, end, duration),
                    transform);
}

ValueTween<float>& LocalScaleAxis(Transform& transform, Axis axis, float end, float duration) {
    Transform* t = &transform;
    // The enumerator's number is used directly as a vec3 index, so it has to be 0, 1 or 2.
    int i = static_cast<int>(axis);
    return Targeted(To<float>(
                        SceneOf(transform), [t, i] { return t->LocalScale()[i]; },
                        [t, i](float value) {
                            // The scale is read again at each write, not captured once, so tweens
                            // on different axes can overlap. From (1, 1, 1), an x tween writing 2
                            // and then a y tween writing 3 give (2, 3, 1).
                            glm::vec3 scale = t->LocalScale();
                            scale[i] = value;
                            t->SetLocalScale(scale);
                        },
                        end, duration),
                    transform);
}

// Sets no target, so a direct caller whose getter and setter hold plain pointers has to bind the
// tween to their owner.
PunchTween& Punch(const Scene& scene, PunchTween::Getter get, PunchTween::Setter set, glm::vec3 punch,
                  float duration, int vibrations, float elasticity) {
    return SystemOf(scene).Add(std::make_shared<PunchTween>(std::move(get), std::move(set), punch, duration,
                                                            vibrations, elasticity));
}

PunchTween& PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrations,
                       float elasticity) {
    Transform* t = &transform;
    return Targeted(Punch(
                        SceneOf(transform), [t] { return t->LocalScale(); },
                        [t](glm::vec3 v) { t->SetLocalScale(v); }, punch, duration, vibrations, elasticity),
                    transform);
}

PunchTween& PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrations,
                          float elasticity) {
    Transform* t = &transform;
    return Targeted(
        Punch(
            SceneOf(transform), [t] { return t->LocalPosition(); },
            [t](glm::vec3 v) { t->SetLocalPosition(v); }, punch, duration, vibrations, elasticity),
        transform);
}

TweenSequence& Sequence(const Scene& scene) {
    return SystemOf(scene).Add(std::make_shared<TweenSequence>());
}

// Looks the system up itself because SystemOf would assert where none exists. With complete set,
// end values are written and callbacks may run before this returns.
void KillAll(Transform& transform, bool complete) {
    if (TweenSystem* system = TweenSystem::Of(SceneOf(transform).GetWorld()))
        system->KillAll(transform, complete);
}

}  // namespace engine::Tweens
