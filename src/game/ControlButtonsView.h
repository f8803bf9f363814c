/*
 * Puts three buttons and their price labels behind click streams going out and price or
 * availability calls coming in. Reflect binds the references, Start adds the press feedback to
 * _bag and OnDestroy releases it. The references have to be bound before a stream is taken or a
 * setter is called, as both dereference them directly.
 */
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The Add, Merge and Expand buttons with their price labels. It shows what it is told and
// reports clicks; the purchase logic lives in the game controller.
class ControlButtonsView : public engine::Component {
public:
    // This is the button's own stream, so a subscriber keeps and ends its subscription itself;
    // _bag does not cover it.
    engine::Observable<engine::Unit> OnClickAddButtonAsObservable() const {
        return _addButton->OnClickAsObservable();
    }
    engine::Observable<engine::Unit> OnClickMergeButtonAsObservable() const {
        return _mergeButton->OnClickAsObservable();
    }
    engine::Observable<engine::Unit> OnClickExpandButtonAsObservable() const {
        return _expandButton->OnClickAsObservable();
    }

    // With isMaxLevel set the label reads MAX and the amount is not shown.
    void SetRequiredMoneyToAdd(int64_t money, bool isMaxLevel);
    void SetRequiredMoneyToMerge(int64_t money, bool isMaxLevel);
    void SetRequiredMoneyToExpand(int64_t money, bool isMaxLevel);
    // The state is not remembered here, and each call writes to the button and label again, so
    // frequent callers should filter out repeats.
    void SetCanAdd(bool canAdd);
    void SetCanMerge(bool canMerge);
    void SetCanExpand(bool canExpand);
    // Press feedback: the button shrinks a little and springs back.
    static void DOScaleButton(engine::Transform& transform);

    // These return null for an empty reference, so unlike the streams and setters they can be
    // tested before use.
    engine::Button* AddButton() const { return _addButton.Get(); }
    engine::Button* MergeButton() const { return _mergeButton.Get(); }
    engine::Button* ExpandButton() const { return _expandButton.Get(); }
    engine::Text* AddPriceText() const { return _addRequiredMoneyText.Get(); }
    engine::Text* MergePriceText() const { return _mergeRequiredMoneyText.Get(); }
    engine::Text* ExpandPriceText() const { return _expandRequiredMoneyText.Get(); }

    void Start() override;
    void OnDestroy() override { _bag.Dispose(); }
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    static void SetPriceLabel(engine::Text& label, int64_t money, bool isMaxLevel);
    // Not static like SetPriceLabel, because it reads the two text colours.
    void SetCan(engine::Button& button, engine::Text& label, bool can);

    engine::Ref<engine::Button> _addButton;
    engine::Ref<engine::Button> _mergeButton;
    engine::Ref<engine::Button> _expandButton;
    engine::Ref<engine::Text> _addRequiredMoneyText;
    engine::Ref<engine::Text> _mergeRequiredMoneyText;
    engine::Ref<engine::Text> _expandRequiredMoneyText;
    // Opaque white and opaque mid grey, unless Reflect reads other colours.
    glm::vec4 _activeTextColor{1.0f};
    glm::vec4 _inactiveTextColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::SubscriptionBag _bag;
};
