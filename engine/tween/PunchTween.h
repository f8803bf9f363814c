#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine {

// Pushes a value out by a punch vector and springs it back: value = start + punch * Offset(t).
// It ends exactly on the value it started from.
class PunchTween : public Tween {
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(glm::vec3)>;

    // vibrations: how many times it swings out (at least 1); elasticity 0..1: how far each
    // back-swing goes past the start, as a share of the swing before it.
    PunchTween(Getter get, Setter set, glm::vec3 punch, float duration, int vibrations, float elasticity);

    // Share of the punch at eased progress u. Swing k of n reaches (n - k) / n of the punch, the
    // back-swing after it the same times -elasticity; 0 at u = 0 and from u = 1 on.
    static float Offset(float u, int vibrations, float elasticity);

    glm::vec3 StartValue() const { return _start; }

protected:
    void Begin() override { _start = _get(); }
    void PlayTo(float elapsed) override;

private:
    Getter _get;
    Setter _set;
    glm::vec3 _punch;
    glm::vec3 _start{0.0f};
    int _vibrations;
    float _elasticity;
};

}  // namespace engine
