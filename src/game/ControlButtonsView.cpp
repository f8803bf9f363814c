/*
 * Shows price and availability for three purchase buttons and gives each a small punch when it is
 * clicked. The setters for the separate purchases go through two shared helpers, one for the text
 * of a price label and one for a button's state together with its label's colour. They dereference
 * the references unchecked, which is why Reflect marks all of them as required.
 */
#include "game/ControlButtonsView.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "util/NumberUtil.h"

void ControlButtonsView::Reflect(engine::FieldVisitor& v) {
    v.Reference("_addButton", _addButton, {.required = true});
    v.Reference("_mergeButton", _mergeButton, {.required = true});
    v.Reference("_expandButton", _expandButton, {.required = true});
    v.Reference("_addRequiredMoneyText", _addRequiredMoneyText, {.required = true});
    v.Reference("_mergeRequiredMoneyText", _mergeRequiredMoneyText, {.required = true});
    v.Reference("_expandRequiredMoneyText", _expandRequiredMoneyText, {.required = true});
    v.Color("_activeTextColor", _activeTextColor);
    v.Color("_inactiveTextColor", _inactiveTextColor);
}

void ControlButtonsView::Start() {
    for (engine::Button* button : {_addButton.Get(), _mergeButton.Get(), _expandButton.Get()}) {
        // The handler captures a Ref instead of the raw pointer, so it can test whether the button
        // still exists when the click comes.
        engine::Ref<engine::Button> target(button);
        _bag.Add(button->OnClickAsObservable().Subscribe([target](engine::Unit) {
            if (target) DOScaleButton(target->GetTransform());
        }));
    }
}

void ControlButtonsView::SetPriceLabel(engine::Text& label, int64_t money, bool isMaxLevel) {
    // At the top level the price is ignored; otherwise a dollar sign precedes the shortened
    // amount.
    label.SetText(isMaxLevel ? "MAX" : "$" + NumberUtil::Shorten(static_cast<double>(money)));
}

void ControlButtonsView::SetRequiredMoneyToAdd(int64_t money, bool isMaxLevel) {
    SetPriceLabel(*_addRequiredMoneyText, money, isMaxLevel);
}
void ControlButtonsView::SetRequiredMoneyToMerge(int64_t money, bool isMaxLevel) {
    SetPriceLabel(*_mergeRequiredMoneyText, money, isMaxLevel);
}
void ControlButtonsView::SetRequiredMoneyToExpand(int64_t money, bool isMaxLevel) {
    SetPriceLabel(*_expandRequiredMoneyText, money, isMaxLevel);
}

// Button and label change in one place, so the colour of a price cannot disagree with whether its
// button can be pressed.
void ControlButtonsView::SetCan(engine::Button& button, engine::Text& label, bool can) {
    button.SetInteractable(can);
    label.SetColor(can ? _activeTextColor : _inactiveTextColor);
}

void ControlButtonsView::SetCanAdd(bool canAdd) {
    SetCan(*_addButton, *_addRequiredMoneyText, canAdd);
}
void ControlButtonsView::SetCanMerge(bool canMerge) {
    SetCan(*_mergeButton, *_mergeRequiredMoneyText, canMerge);
}
void ControlButtonsView::SetCanExpand(bool canExpand) {
    SetCan(*_expandButton, *_expandRequiredMoneyText, canExpand);
}

void ControlButtonsView::DOScaleButton(engine::Transform& transform) {
    // Ends earlier tweens on this transform first, so quick clicks do not stack their punches.
    engine::Tweens::KillAll(transform, true);
    // A negative punch shrinks: -0.1 takes a scale of 1 towards 0.9.
    engine::Tweens::PunchScale(transform, glm::vec3(-0.1f), 0.15f, 1, 1.0f).SetEase(engine::Ease::OutQuad);
}
