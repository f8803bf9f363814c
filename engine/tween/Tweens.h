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
class Transform;
}

// Starting tweens from game code, on TweenSystem::Instance(). Transform tweens target their
// transform: they die with its object and KillAll finds them.
namespace engine::Tweens {

template <class T>
ValueTween<T>& To(typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set, T end,
                  float duration) {
    return TweenSystem::Instance().Add(
        std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration));
}

ValueTween<glm::vec3>& LocalMove(Transform& transform, glm::vec3 end, float duration);
// Turns by the shortest way.
ValueTween<glm::quat>& LocalRotate(Transform& transform, glm::quat end, float duration);
ValueTween<glm::vec3>& LocalScale(Transform& transform, glm::vec3 end, float duration);
// One axis of the local scale; the other two are left as they are at every write.
ValueTween<float>& LocalScaleAxis(Transform& transform, Axis axis, float end, float duration);

PunchTween& Punch(PunchTween::Getter get, PunchTween::Setter set, glm::vec3 punch, float duration,
                  int vibrations = 10, float elasticity = 1.0f);
PunchTween& PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrations = 10,
                       float elasticity = 1.0f);
PunchTween& PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrations = 10,
                          float elasticity = 1.0f);

TweenSequence& Sequence();

// Stops every animation on the transform; see TweenSystem::KillAll. Without a system there is
// nothing to stop.
void KillAll(Transform& transform, bool complete);

}  // namespace engine::Tweens
