#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "framework/OrvoSingletonBehaviour.h"

// Lives on the HUD canvas (its local space is the canvas rectangle's) and makes the floating texts.
class ProfitEffectContainer : public OrvoSingletonBehaviour<ProfitEffectContainer> {
public:
    static constexpr float TextLifetimeSeconds = 5.0f;
    static constexpr const char* TextTemplatePath = "Prefabs/Effects/Profit Effect";

    // A new text each call, at the screen point of the world position, destroyed TextLifetimeSeconds
    // later whatever its animation does.
    void EmitAt(glm::vec3 position, const std::string& text);
    // Ends the animation of every text still showing, as if it had run its course: a text stays where
    // it was emitted on the screen, so once the camera has moved on it would float over something else.
    void FinishShownTexts();

    void Reflect(engine::FieldVisitor& visitor) override;
};
