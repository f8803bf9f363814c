/*
 * Builds a JSON snapshot of a running scene, which ferris_status turns into text for the page. The
 * figures that need no game are filled in first, so they are there even when the game is null; the
 * rest follow from the game and its views. Where a part such as the render system, a button or the
 * wheel is missing, its key is left out. A rectangle that cannot be placed keeps its key, with
 * null as the value.
 */
#include "PageStatus.h"

#include <array>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "field/Field.h"
#include "framework/OrvoGameManager.h"
#include "game/ControlButtonsView.h"
#include "game/Game.h"
#include "game/InGameModel.h"
#include "game/MoneyCountView.h"
#include "wheel/FerrisWheelContainer.h"

namespace {

// The screen rectangle [left, top, right, bottom] an object's rect is drawn in; null when off the view.
nlohmann::json ScreenRect(engine::SceneObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = engine::Canvas::Of(object);
    if (!rect || !canvas) return nullptr;
    const std::array<glm::vec3, 4> corners = rect->WorldCorners();
    // The bounds start inside out, so the first corner replaces both. Corners (10, 20), (110, 20),
    // (110, 60) and (10, 60) end as [10, 20, 110, 60]. Taking the minimum and maximum also makes
    // the order of the corners irrelevant.
    glm::vec2 low(1e9f), high(-1e9f);
    for (const glm::vec3& corner : corners) {
        const auto point = canvas->WorldToScreenPoint(corner);
        // One corner without a usable projection voids the whole rectangle, since bounds from the
        // remaining corners would be too small.
        if (!point || point->behindCamera) return nullptr;
        low = glm::min(low, point->position);
        high = glm::max(high, point->position);
    }
    return {low.x, low.y, high.x, high.y};
}

}  // namespace

nlohmann::json PageStatus(const engine::Scene& scene, Game* game) {
    nlohmann::json status;
    status["gameSeconds"] = scene.GetWorld().GetTime().FrameTime();
    status["frames"] = scene.GetWorld().GetTime().FrameCount();
    status["screen"] = {scene.GetWorld().GetScreen().Size().x, scene.GetWorld().GetScreen().Size().y};
    const glm::vec4 safe = scene.GetWorld().GetScreen().SafeArea();
    status["safeArea"] = {safe.x, safe.y, safe.z, safe.w};
    status["stage"] = OrvoGameManager::StoredStageNum();
    if (auto* render = scene.GetWorld().FindSystem<engine::RenderSystem>())
        status["renderScale"] = render->Scale();
    // From here on the game is dereferenced, so a null one must leave with what was gathered so
    // far.
    if (!game) return status;
    status["money"] = game->Model().Money().Value();
    if (ControlButtonsView* buttons = game->ButtonsView()) {
        if (engine::Text* price = buttons->AddPriceText()) status["addPrice"] = price->GetText();
        if (engine::Button* add = buttons->AddButton()) status["addButton"] = ScreenRect(add->Object());
    }
    if (MoneyCountView* money = scene.FindObjectOfType<MoneyCountView>())
        if (engine::Text* text = money->CountText()) {
            status["moneyText"] = text->GetText();
            status["moneyRect"] = ScreenRect(text->Object());
        }
    if (Field* field = game->ActiveField())
        if (field->FerrisWheel()) status["gondolas"] = field->FerrisWheel()->GetAllGondolas().size();
    return status;
}
