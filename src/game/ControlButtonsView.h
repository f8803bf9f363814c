#pragma once

#include <array>
#include <cstdint>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/PurchaseKind.h"

// The upgrade buttons (Add, Merge, Expand: one per kind of the upgrade table) with their price
// labels. It shows what it is told and reports clicks; the purchase logic lives in the game controller.
class ControlButtonsView : public engine::Component {
public:
    engine::Observable<engine::Unit> OnClickAsObservable(PurchaseKind kind) const {
        return ButtonOf(kind)->OnClickAsObservable();
    }
    // "MAX" when the upgrade can go no further, else the price.
    void SetRequiredMoney(PurchaseKind kind, int64_t money, bool isMaxLevel);
    // The button takes clicks only while enabled; its label is painted to match.
    void SetCan(PurchaseKind kind, bool can);
    engine::Button* ButtonOf(PurchaseKind kind) const { return _buttons[Index(kind)].Get(); }
    engine::Text* PriceTextOf(PurchaseKind kind) const { return _requiredMoneyTexts[Index(kind)].Get(); }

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
    void OnDestroy() override { _bag.Dispose(); }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    static size_t Index(PurchaseKind kind) { return static_cast<size_t>(kind); }

    std::array<engine::Ref<engine::Button>, PurchaseKindCount> _buttons;  // by kind
    std::array<engine::Ref<engine::Text>, PurchaseKindCount> _requiredMoneyTexts;  // by kind
    glm::vec4 _activeTextColor{1.0f};
    glm::vec4 _inactiveTextColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::SubscriptionBag _bag;
};
