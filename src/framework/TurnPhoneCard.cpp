/*
 * Follow runs at start and on every frame, and switches the card to match what Wanted works out
 * from the current screen size.
 */
#include "framework/TurnPhoneCard.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

bool TurnPhoneCard::IsShown() const {
    const engine::SceneObject* card = _card.Get();
    return card && card->IsActiveSelf();
}

bool TurnPhoneCard::Wanted() const {
    const engine::Screen& screen = GetWorld().GetScreen();
    // At 3 pixels per point, a height of 1170 pixels is 390 points, under the default limit of
    // 500; at 1 pixel per point it is not.
    return screen.Width() > screen.Height() &&
           static_cast<float>(screen.Height()) / screen.PixelsPerPoint() < _maxHeightPoints;
}

void TurnPhoneCard::Follow() {
    engine::SceneObject* card = _card.Get();
    const bool wanted = Wanted();
    if (card && card->IsActiveSelf() != wanted) card->SetActive(wanted);
}

void TurnPhoneCard::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_card", _card, {.required = true});
    visitor.Field("_maxHeightPoints", _maxHeightPoints, {.min = 0, .unit = "pt"});
}
