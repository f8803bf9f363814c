#include "field/ProfitEffectContainer.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "field/ProfitEffect.h"
#include "framework/OrvoResourceCommon.h"

void ProfitEffectContainer::EmitAt(glm::vec3 position, const std::string& text) {
    auto prefab = OrvoResourceCommon::Load<ProfitEffect>(TextTemplatePath, AssetLoadType::Builtin);
    ProfitEffect* effect = prefab.Instantiate(&GetTransform());
    if (!effect) return;
    effect->EmitAt(position, text);
    if (_lanes > 1) MakeRoomFor(*effect);
    effect->Object().GetScene().Destroy(effect->Object(), TextLifetimeSeconds);
}

void ProfitEffectContainer::Reflect(engine::FieldVisitor& visitor) {
    OrvoSingletonBehaviour::Reflect(visitor);
    OrvoResourceCommon::RequireIn<ProfitEffect>(visitor, "text template", *this, TextTemplatePath);
    visitor.Field("_lanes", _lanes, {.min = 1, .max = 9});
}

float ProfitEffectContainer::WorstCover(const ProfitEffect& text, glm::vec2 offset) const {
    const glm::vec2 size = text.FullSize();
    const float area = size.x * size.y;
    if (area <= 0.0f) return 0.0f;
    const glm::vec2 centre = text.StartPoint() + offset;
    float worst = 0.0f;
    for (const ProfitEffect* other : Object().GetComponentsInChildren<ProfitEffect>()) {
        if (other == &text || !other->Label() || other->Label()->Alpha() <= 0.0f) continue;
        // Both rise alike from now on, so what lies between them now stays between them.
        const glm::vec2 half = 0.5f * (size + other->FullSize() * other->CurrentScale());
        const glm::vec2 gap = glm::abs(other->CurrentPoint() - centre);
        const glm::vec2 overlap = glm::max(half - gap, glm::vec2(0.0f));
        worst = std::max(worst, std::min(overlap.x, size.x) * std::min(overlap.y, size.y) / area);
    }
    return worst;
}

void ProfitEffectContainer::MakeRoomFor(ProfitEffect& text) {
    // Stricter than the third a gondola's own texts may share: glyphs fill their rects nearly edge
    // to edge, and two amounts that touch read as one.
    constexpr float ClearEnough = 0.1f;
    // A little more than a text apart, so neighbouring amounts never touch.
    const float width = 1.15f * text.FullSize().x;
    const auto* rect = Object().GetComponent<engine::RectTransform>();
    const float halfCanvas = rect ? 0.5f * rect->Rect().size.x : 0.0f;
    glm::vec2 best(0.0f);
    float bestCover = WorstCover(text, best);
    for (int lane = 1; lane < _lanes && bestCover > ClearEnough; ++lane) {
        // 0, then one width to the left, one to the right, two to the left ...
        const float side = (lane % 2 == 1 ? -1.0f : 1.0f) * static_cast<float>((lane + 1) / 2) * width;
        const glm::vec2 offset(side, 0.0f);
        if (rect && std::abs(text.StartPoint().x + side) + 0.5f * width > halfCanvas) continue;
        const float cover = WorstCover(text, offset);
        if (cover < bestCover) {
            best = offset;
            bestCover = cover;
        }
    }
    if (best != glm::vec2(0.0f)) text.MoveStartBy(best);
}
