#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionBag.h"
#include "wheel/Gondola.h"
#include "wheel/WheelStand.h"

// Runs one Ferris wheel: keeps its gondolas in slot order, hangs new ones on arms at their slots,
// turns the wheel when told, keeps every gondola's weight in line with the two weight values and
// publishes the gondolas that enter and leave the boarding window at the bottom of the wheel.
//
// Slot i lies at -i / _maxGondolaCount x 360 degrees about the wheel's Z axis; the window is centred
// where a slot's angle plus the wheel's lies at 180 degrees.
class FerrisWheelContainer : public engine::Component {
public:
    void Reflect(engine::FieldVisitor& visitor) override;
    void Start() override;
    void OnDestroy() override;

    // Gondolas are delivered alive; hold a Ref to keep track of one past the delivery.
    engine::Observable<Gondola*> OnArriveGondolaAsObservable() const {
        return _onArriveGondola.AsObservable();
    }
    engine::Observable<Gondola*> OnDepartGondolaAsObservable() const {
        return _onDepartGondola.AsObservable();
    }

    ::Wheel* Wheel() const { return _stand->Wheel(); }
    WheelStand* Stand() const { return _stand.Get(); }
    // The list itself, in slot order; merged gondolas leave it at once.
    const std::vector<engine::Ref<Gondola>>& GetAllGondolas() const { return _gondolas; }
    int GondolasCount() const { return static_cast<int>(_gondolas.size()); }
    int MaxGondolaCount() const { return _maxGondolaCount; }
    float RotationSpeed() const { return _rotationSpeed; }  // degrees per second
    float GetPreferredArmAngleOfIndex(int index) const;

    // The next colour of the hue gradation: the initial colour first, then the last gondola's shifted.
    // None of these check _maxGondolaCount: slot _maxGondolaCount would lie on slot 0.
    void AddGondola(bool withEffect);
    void AddGondola(glm::vec4 color, bool withEffect);
    // Hangs an existing gondola, also one from another wheel, on the next slot; it keeps its colour.
    void ConnectGondola(Gondola* gondola, bool withEffect);
    void MoveRotation(float angleDegrees, bool byPhysics);
    // Indices into the list before the call, distinct and in range, in any order: the lowest survives
    // and the others fly into it. Fewer than two does nothing.
    void MergeGondolas(const std::vector<int>& indices);

    void SetWeightDistance(float worldDistance) { _weightDistance.SetValue(worldDistance); }
    void SetWeightRadius(float worldRadius) { _weightRadius.SetValue(worldRadius); }

private:
    GondolaArm* MakeArm(int slot);
    GondolaWeightConfig CurrentWeightConfig() const;
    void ApplyWeightConfig(const GondolaWeightConfig& config);
    void TestBoardingWindow(float previousAngle, float currentAngle);
    void TurnArmsToTheirSlots();

    engine::Ref<WheelStand> _stand;
    engine::Ref<engine::Transform> _gondolasContainer;
    int _maxGondolaCount = 1;
    engine::ObservableValue<float> _weightDistance;  // world units below each gondola's body
    engine::ObservableValue<float> _weightRadius;  // world units
    float _rotationSpeed = 0.0f;  // degrees per second
    engine::EventStream<Gondola*> _onArriveGondola;
    engine::EventStream<Gondola*> _onDepartGondola;
    std::vector<engine::Ref<Gondola>> _gondolas;
    engine::SubscriptionBag _subscriptions;
};
