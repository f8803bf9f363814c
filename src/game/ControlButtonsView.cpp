#include "game/ControlButtonsView.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/UpgradeTable.h"
#include "util/NumberUtil.h"

void ControlButtonsView::Reflect(engine::FieldVisitor& v) {
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        v.Reference(upgrade.buttonField, _buttons[Index(upgrade.kind)], {.required = true});
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        v.Reference(upgrade.priceTextField, _requiredMoneyTexts[Index(upgrade.kind)], {.required = true});
    v.Color("_activeTextColor", _activeTextColor);
    v.Color("_inactiveTextColor", _inactiveTextColor);
}

void ControlButtonsView::Start() {
    for (const engine::Ref<engine::Button>& button : _buttons) {
        engine::Ref<engine::Button> target(button);
        _bag.Add(button->OnClickAsObservable().Subscribe([target](engine::Unit) {
            if (target) DOScaleButton(target->GetTransform());
        }));
    }
}

void ControlButtonsView::SetRequiredMoney(PurchaseKind kind, int64_t money, bool isMaxLevel) {
    PriceTextOf(kind)->SetText(isMaxLevel ? "MAX" : "$" + NumberUtil::Shorten(static_cast<double>(money)));
}

void ControlButtonsView::SetCan(PurchaseKind kind, bool can) {
    ButtonOf(kind)->SetInteractable(can);
    PriceTextOf(kind)->SetColor(can ? _activeTextColor : _inactiveTextColor);
}

void ControlButtonsView::DOScaleButton(engine::Transform& transform) {
    engine::Tweens::KillAll(transform, true);
    engine::Tweens::PunchScale(transform, glm::vec3(-0.1f), 0.15f, 1, 1.0f).SetEase(engine::Ease::OutQuad);
}
