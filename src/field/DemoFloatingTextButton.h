#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionBag.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

// Demo scene only: every click of its button shows a floating fare over the next of its world
// points in turn, and with an auto interval it also emits on its own so headless screenshots show
// texts in flight. Not used by the game.
class DemoFloatingTextButton : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    void EmitNext();

    engine::Ref<engine::Button> _button;
    std::vector<engine::Ref<engine::Transform>> _worldPoints;
    int64_t _profit = 1500;
    float _autoEmitSeconds = 0.0f;  // 0: only on clicks
    double _nextAutoEmit = 0.0;  // game seconds
    size_t _nextPoint = 0;
    engine::SubscriptionBag _subscriptions;
};
