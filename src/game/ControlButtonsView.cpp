/*
 * Shows the upgrade buttons' state and animates the answers to clicks and refused presses. The
 * arrays are indexed by the kind's value, so one index picks a button together with its price,
 * badge, hint and shake. Reflect exposes the references under the names in the upgrade table, and
 * Start needs them set, since it hooks up the hints and the click feedback. Update runs the hint
 * timers on the same frame clock that ShowRefused starts them on.
 */
#include "game/ControlButtonsView.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/UpgradeTable.h"
#include "util/NumberUtil.h"

void ControlButtonsView::Reflect(engine::FieldVisitor& v) {
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        v.Reference(upgrade.buttonField, _buttons[Index(upgrade.kind)], {.required = true});
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        v.Reference(upgrade.priceTextField, _requiredMoneyTexts[Index(upgrade.kind)], {.required = true});
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        v.Reference(upgrade.effectTextField, _effectTexts[Index(upgrade.kind)]);
    for (const Upgrade& upgrade : UpgradeTable::Kinds())
        v.Reference(upgrade.refusedHintField, _refusedHints[Index(upgrade.kind)]);
    v.Color("_activeTextColor", _activeTextColor);
    v.Color("_inactiveTextColor", _inactiveTextColor);
    v.Field("_refusedHintSeconds", _refusedHintSeconds, {.min = 0, .unit = "s"});
    v.Field("_shakeSeconds", _shakeSeconds, {.min = 0, .unit = "s"});
    v.Field("_shakeDistance", _shakeDistance, {.unit = "canvas units"});
}

void ControlButtonsView::Start() {
    // A scene without a hint attaches null, so the timers stay aligned with the kinds.
    for (size_t i = 0; i < _hints.size(); ++i)
        _hints[i].Attach(_refusedHints[i] ? &_refusedHints[i]->Object() : nullptr);
    for (const engine::Ref<engine::Button>& button : _buttons) {
        // The callback holds its own Ref and tests it at each click, so it does nothing once the
        // button is gone.
        engine::Ref<engine::Button> target(button);
        _bag.Add(button->OnClickAsObservable().Subscribe([target](engine::Unit) {
            if (target) DOScaleButton(target->GetTransform());
        }));
    }
}

void ControlButtonsView::SetRequiredMoney(PurchaseKind kind, int64_t money, bool isMaxLevel) {
    PriceTextOf(kind)->SetText(isMaxLevel ? "MAX" : "$" + NumberUtil::Shorten(static_cast<double>(money)));
}

void ControlButtonsView::Update() {
    const double now = GetWorld().GetTime().FrameTime();
    for (TimedHint& hint : _hints) hint.Update(now);
}

void ControlButtonsView::SetEffect(PurchaseKind kind, const std::string& text) {
    // Badges are optional, hence the null check; prices and buttons are required references and
    // are used without one.
    engine::Text* badge = EffectTextOf(kind);
    if (!badge) return;
    badge->SetText(text);
    badge->Object().SetActive(!text.empty());
}

// A shake of the button from side to side; one still running ends first, so the button never drifts.
void ControlButtonsView::ShowRefused(PurchaseKind kind, const std::string& hint) {
    const size_t i = Index(kind);
    // With no hint label or an empty hint the button still shakes, and the label keeps its old
    // text.
    if (engine::Text* text = RefusedHintOf(kind); text && !hint.empty()) {
        text->SetText(hint);
        _hints[i].Show(GetWorld().GetTime().FrameTime(), _refusedHintSeconds);
    }
    auto* rect = ButtonOf(kind)->Object().GetComponent<engine::RectTransform>();
    // A shake time of 0 turns the shake off but leaves the hint working.
    if (!rect || _shakeSeconds <= 0.0f) return;
    _shakes[i].Kill(true);
    // The tween can outlive the button, so both callbacks test the Ref before touching it.
    engine::Ref<engine::RectTransform> target(rect);
    _shakes[i] = engine::Tweens::Punch(
        Object().GetScene(),
        [target] { return target ? glm::vec3(target->AnchoredPosition(), 0.0f) : glm::vec3(0.0f); },
        [target](glm::vec3 position) {
            if (target) target->SetAnchoredPosition(glm::vec2(position));
        },
        glm::vec3(_shakeDistance, 0.0f, 0.0f), _shakeSeconds, 4, 0.6f);
}

void ControlButtonsView::SetCan(PurchaseKind kind, bool can) {
    ButtonOf(kind)->SetInteractable(can);
    PriceTextOf(kind)->SetColor(can ? _activeTextColor : _inactiveTextColor);
}

void ControlButtonsView::DOScaleButton(engine::Transform& transform) {
    // Finishes a running punch first; otherwise a quick second click would take the half-shrunk
    // size as the one to spring back to.
    engine::Tweens::KillAll(transform, true);
    // The punch is negative, so the scale dips by up to 0.1 on each axis before it returns.
    engine::Tweens::PunchScale(transform, glm::vec3(-0.1f), 0.15f, 1, 1.0f).SetEase(engine::Ease::OutQuad);
}
