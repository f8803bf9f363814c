#pragma once

#include <array>
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/PurchaseKind.h"
#include "game/TimedHint.h"

// The upgrade buttons (Add, Merge, Expand: one per kind of the upgrade table) with their price
// labels, the badges that say what each upgrade does and the hints that answer a refused press. It
// shows what it is told and reports clicks and refused presses; the purchase logic lives in the game
// controller. Badges and hints are optional in a scene.
class ControlButtonsView : public engine::Component {
public:
    engine::Observable<engine::Unit> OnClickAsObservable(PurchaseKind kind) const {
        return ButtonOf(kind)->OnClickAsObservable();
    }
    // Presses the kind's button took while disabled.
    engine::Observable<engine::Unit> OnRefusedPressAsObservable(PurchaseKind kind) const {
        return ButtonOf(kind)->OnRefusedPressAsObservable();
    }
    // "MAX" when the upgrade can go no further, else the price.
    void SetRequiredMoney(PurchaseKind kind, int64_t money, bool isMaxLevel);
    // The button takes clicks only while enabled; its label is painted to match.
    void SetCan(PurchaseKind kind, bool can);
    engine::Button* ButtonOf(PurchaseKind kind) const { return _buttons[Index(kind)].Get(); }
    engine::Text* PriceTextOf(PurchaseKind kind) const { return _requiredMoneyTexts[Index(kind)].Get(); }
    // The badge's text; an empty one hides the badge.
    void SetEffect(PurchaseKind kind, const std::string& text);
    engine::Text* EffectTextOf(PurchaseKind kind) const { return _effectTexts[Index(kind)].Get(); }
    // Answers a press the button refused: it shakes, and a non-empty hint shows by it for a moment.
    void ShowRefused(PurchaseKind kind, const std::string& hint);
    engine::Text* RefusedHintOf(PurchaseKind kind) const { return _refusedHints[Index(kind)].Get(); }
    bool IsShaking(PurchaseKind kind) const { return _shakes[Index(kind)].IsActive(); }

    engine::Observable<engine::Unit> OnClickAddButtonAsObservable() const {
        return OnClickAsObservable(PurchaseKind::Add);
    }
    engine::Observable<engine::Unit> OnClickMergeButtonAsObservable() const {
        return OnClickAsObservable(PurchaseKind::Merge);
    }
    engine::Observable<engine::Unit> OnClickExpandButtonAsObservable() const {
        return OnClickAsObservable(PurchaseKind::Expand);
    }
    void SetRequiredMoneyToAdd(int64_t money, bool isMaxLevel) {
        SetRequiredMoney(PurchaseKind::Add, money, isMaxLevel);
    }
    void SetRequiredMoneyToMerge(int64_t money, bool isMaxLevel) {
        SetRequiredMoney(PurchaseKind::Merge, money, isMaxLevel);
    }
    void SetRequiredMoneyToExpand(int64_t money, bool isMaxLevel) {
        SetRequiredMoney(PurchaseKind::Expand, money, isMaxLevel);
    }
    void SetCanAdd(bool canAdd) { SetCan(PurchaseKind::Add, canAdd); }
    void SetCanMerge(bool canMerge) { SetCan(PurchaseKind::Merge, canMerge); }
    void SetCanExpand(bool canExpand) { SetCan(PurchaseKind::Expand, canExpand); }
    engine::Button* AddButton() const { return ButtonOf(PurchaseKind::Add); }
    engine::Button* MergeButton() const { return ButtonOf(PurchaseKind::Merge); }
    engine::Button* ExpandButton() const { return ButtonOf(PurchaseKind::Expand); }
    engine::Text* AddPriceText() const { return PriceTextOf(PurchaseKind::Add); }
    engine::Text* MergePriceText() const { return PriceTextOf(PurchaseKind::Merge); }
    engine::Text* ExpandPriceText() const { return PriceTextOf(PurchaseKind::Expand); }

    // Press feedback: the button shrinks a little and springs back.
    static void DOScaleButton(engine::Transform& transform);

    void Start() override;
    void Update() override;
    void OnDestroy() override { _bag.Dispose(); }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    static size_t Index(PurchaseKind kind) { return static_cast<size_t>(kind); }

    std::array<engine::Ref<engine::Button>, PurchaseKindCount> _buttons;  // by kind
    std::array<engine::Ref<engine::Text>, PurchaseKindCount> _requiredMoneyTexts;  // by kind
    std::array<engine::Ref<engine::Text>, PurchaseKindCount> _effectTexts;  // by kind, optional
    std::array<engine::Ref<engine::Text>, PurchaseKindCount> _refusedHints;  // by kind, optional
    glm::vec4 _activeTextColor{1.0f};
    glm::vec4 _inactiveTextColor{0.5f, 0.5f, 0.5f, 1.0f};
    float _refusedHintSeconds = 1.0f;
    float _shakeSeconds = 0.35f;
    float _shakeDistance = 18.0f;  // canvas units
    std::array<TimedHint, PurchaseKindCount> _hints;  // by kind
    std::array<engine::TweenHandle, PurchaseKindCount> _shakes;  // by kind
    engine::SubscriptionBag _bag;
};
