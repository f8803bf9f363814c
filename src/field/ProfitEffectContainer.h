#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "framework/OrvoSingletonBehaviour.h"

// Lives on the HUD canvas (its local space is the canvas rectangle's) and makes the floating texts.
class ProfitEffectContainer : public OrvoSingletonBehaviour<ProfitEffectContainer> {
public:
    static constexpr float TextLifetimeSeconds = 5.0f;
    static constexpr const char* TextTemplatePath = "Prefabs/Effects/Profit Effect";

    // A new text each call, destroyed TextLifetimeSeconds later whatever its animation does.
    void EmitAt(glm::vec3 position, const std::string& text);
    void Reflect(engine::FieldVisitor& visitor) override;
};
