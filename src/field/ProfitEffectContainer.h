#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "framework/OrvoSingletonBehaviour.h"

class ProfitEffect;

// Lives on the HUD canvas (its local space is the canvas rectangle's) and makes the floating texts.
class ProfitEffectContainer : public OrvoSingletonBehaviour<ProfitEffectContainer> {
public:
    static constexpr float TextLifetimeSeconds = 5.0f;
    static constexpr const char* TextTemplatePath = "Prefabs/Effects/Profit Effect";

    // A new text each call, destroyed TextLifetimeSeconds later whatever its animation does. With
    // more than one lane, a text that would cover more than a third of one still on screen starts
    // a text's width to the side instead (the nearest lane that is clear enough).
    void EmitAt(glm::vec3 position, const std::string& text);

    void SetLanes(int lanes) { _lanes = lanes; }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    // The largest share of a full text that `text`, started `offset` aside, would cover of another.
    float WorstCover(const ProfitEffect& text, glm::vec2 offset) const;
    void MakeRoomFor(ProfitEffect& text);

    int _lanes = 1;  // places side by side a text may take: the emitted point and those beside it
};
