#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/render/ParticleSystem.h"
#include "framework/OrvoSingletonBehaviour.h"

// The one entry point for the game's celebration effects and floating money texts. Every call loads
// its template anew and makes a fresh instance; the instances remove themselves. Effects are for
// show: callers play none where the scene has no active EffectManager, and money texts need a
// ProfitEffectContainer as well.
class EffectManager : public OrvoSingletonBehaviour<EffectManager> {
public:
    // Each creates the effect under parent (the scene root when null), keeping the template's own
    // local placement, and returns its particle system.
    engine::ParticleSystem* PlayAddWorkerEffect(engine::Transform* parent);
    engine::ParticleSystem* PlayMergeEffect(engine::Transform* parent);
    engine::ParticleSystem* PlayAddRouteEffect(engine::Transform* parent);

    // Shows "+$" and the short form of profit where the world position is seen on screen.
    void PlayProfitEffectAt(glm::vec3 position, int64_t profit);

    void Reflect(engine::FieldVisitor& visitor) override;

private:
    // Under parent, or at the root of this manager's scene.
    engine::ParticleSystem* Play(const char* path, engine::Transform* parent);
};
