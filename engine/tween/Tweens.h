#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/tween/Axis.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

// Starting tweens from game code, on the tween system of the scene's world: transform tweens on
// their transform's, the others on the scene given. Transform tweens target their transform: they
// die with its object and KillAll finds them.
namespace engine::Tweens {

// The tween system of the scene's world; there must be one.
TweenSystem& SystemOf(const Scene& scene);

template <class T>
ValueTween<T>& To(const Scene& scene, typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set,
                  T end, float duration) {
    return SystemOf(scene).Add(
        std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration));
}

ValueTween<glm::vec3>& LocalMove(Transform& transform, glm::vec3 end, float duration);
// Turns by the shortest way.
ValueTween<glm::quat>& LocalRotate(Transform& transform, glm::quat end, float duration);
ValueTween<glm::vec3>& LocalScale(Transform& transform, glm::vec3 end, float duration);
// One axis of the local scale; the other two are left as they are at every write.
ValueTween<float>& LocalScaleAxis(Transform& transform, Axis axis, float end, float duration);

PunchTween& Punch(const Scene& scene, PunchTween::Getter get, PunchTween::Setter set, glm::vec3 punch,
                  float duration, int vibrations = 10, float elasticity = 1.0f);
PunchTween& PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrations = 10,
                       float elasticity = 1.0f);
PunchTween& PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrations = 10,
                          float elasticity = 1.0f);

TweenSequence& Sequence(const Scene& scene);

// Stops every animation on the transform; see TweenSystem::KillAll. Without a system there is
// nothing to stop.
void KillAll(Transform& transform, bool complete);

}  // namespace engine::Tweens
