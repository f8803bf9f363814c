#pragma once

#include <glm/gtc/quaternion.hpp>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EarnerRoute;
class FerrisWheelContainer;
class ProfitPoint;

// The play area of one expand level: its wheel, its route on the ground and its profit points.
class Field : public engine::Component {
public:
    FerrisWheelContainer* FerrisWheel() const { return _ferrisWheel.Get(); }
    EarnerRoute* GetEarnerRoute() const { return _earnerRoute.Get(); }
    const std::vector<engine::Ref<ProfitPoint>>& ProfitPoints() const { return _profitPoints; }
    const std::vector<float>& ProfitPointsAsTime() const { return _profitPointsAsTime; }
    float RotationSpeed() const;
    int MaxEarnerCount() const;
    bool IsInitialized() const { return _isInitialized; }

    // Prepares the field once: the profit points' route times and their anchors.
    void InitializeIfNotYet();
    // The place and heading on the route at route time t, smoothed over a 2.5-unit window.
    std::pair<glm::vec3, glm::quat> GetEarnerPositionAndRotation(float t) const;
    void PlayActivationEffect();
    engine::Transform* ActivationEffectEmissionPoint() const { return _activationEffectEmissionPoint.Get(); }

    void Reflect(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<FerrisWheelContainer> _ferrisWheel;
    engine::Ref<EarnerRoute> _earnerRoute;
    std::vector<engine::Ref<ProfitPoint>> _profitPoints;
    engine::Ref<engine::Transform> _activationEffectEmissionPoint;
    std::vector<float> _profitPointsAsTime;
    bool _isInitialized = false;
};
