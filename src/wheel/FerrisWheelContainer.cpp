/*
 * A gondola's index in _gondolas is its slot, and both the angle of its arm and the boarding test
 * are derived from it. Adding appends at the end; merging erases entries and then turns the
 * remaining arms to their new indices. From Start on, one subscription passes weight changes to
 * the listed gondolas, and another compares the wheel's angle in consecutive frames to publish
 * arrivals and departures.
 */
#include "wheel/FerrisWheelContainer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <tuple>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Assert.h"
#include "engine/core/HookStreams.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/rx/CombineLatest.h"
#include "engine/rx/Pairwise.h"
#include "engine/rx/Select.h"
#include "engine/tween/Tweens.h"
#include "framework/OrvoResourceCommon.h"
#include "game/Parameters.h"
#include "util/MiscUtil.h"
#include "wheel/Gondola.h"
#include "wheel/GondolaArm.h"
#include "wheel/WheelStand.h"

namespace {
constexpr float ArmMotionSeconds = 0.2f;

glm::quat ZRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the tolerance amounts to a few hundredths of a degree.
bool SameRotation(glm::quat a, glm::quat b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f;
}

void ReflectObservable(engine::FieldVisitor& visitor, std::string_view name,
                       engine::ObservableValue<float>& value, const engine::FieldOptions& options) {
    // The visitor works on a plain float that starts at the present value, so a field it leaves
    // alone keeps that value. Writing back through SetValue keeps the change within the
    // observable.
    float current = value.Value();
    visitor.Field(name, current, options);
    value.SetValue(current);
}
}  // namespace

void FerrisWheelContainer::Reflect(engine::FieldVisitor& visitor) {
    visitor.Reference("_stand", _stand, {.required = true});
    visitor.Reference("_gondolasContainer", _gondolasContainer, {.required = true});
    // Every slot gets a drawn arm at once, so the count is bounded: one slot per degree at most.
    visitor.Field("_maxGondolaCount", _maxGondolaCount,
                  {.min = 1, .max = 360, .required = true, .unit = "slots"});
    ReflectObservable(visitor, "_weightDistance", _weightDistance,
                      {.min = 0, .required = true, .unit = "units"});
    ReflectObservable(visitor, "_weightRadius", _weightRadius, {.min = 0, .required = true, .unit = "units"});
    visitor.Field("_rotationSpeed", _rotationSpeed, {.required = true, .unit = "deg/s"});
    Parameters::RequireIn(visitor, *this);
    // The wheel is reached through the stand, unchecked; an override may have cleared it.
    if (visitor.AllFieldsRead() && _stand && !_stand->Wheel())
        visitor.Invalid("_stand", "the stand '" + _stand->Object().Name() + "' has no _wheel");
    OrvoResourceCommon::RequireIn<Gondola>(visitor, "gondola template", *this, Gondola::ResourcePath);
    OrvoResourceCommon::RequireIn<GondolaArm>(visitor, "arm template", *this, GondolaArm::ResourcePath);
}

void FerrisWheelContainer::Start() {
    // Decorative arms: the only arms drawn, one per slot, never referenced again.
    for (int slot = 0; slot < _maxGondolaCount; ++slot) MakeArm(slot);
    // The two values arrive as a pair, so a change of either one hands the gondolas a complete
    // config.
    _subscriptions.Add(engine::CombineLatest(_weightDistance, _weightRadius)
                           .Subscribe([this](const std::tuple<float, float>& values) {
                               ApplyWeightConfig({std::get<0>(values), std::get<1>(values)});
                           }));
    auto wrappedAngle = engine::Select(engine::OnUpdateAsObservable(*this), [this](engine::Unit) {
        return MiscUtil::UnsignedDegrees(Wheel()->Angle());
    });
    // Pairwise needs two angles, so the first frame tests nothing and a gondola already inside the
    // window at that point gets no arrival.
    _subscriptions.Add(
        engine::Pairwise(wrappedAngle).Subscribe([this](const std::pair<float, float>& angles) {
            TestBoardingWindow(angles.first, angles.second);
        }));
}

// The callbacks capture `this`, so they must be cut off before the component is gone.
void FerrisWheelContainer::OnDestroy() {
    _subscriptions.Dispose();
}

float FerrisWheelContainer::GetPreferredArmAngleOfIndex(int index) const {
    // The casts matter: integer division would give 0 for every index below the maximum. With 12
    // slots, index 3 lies at -90 degrees; the result is not wrapped, so callers that need [0, 360)
    // do that themselves.
    return (-static_cast<float>(index) / static_cast<float>(_maxGondolaCount)) * 360.0f;
}

void FerrisWheelContainer::AddGondola(bool withEffect) {
    const Parameters& parameters = *Parameters::I(*this);
    // The shift starts from the last gondola in the list, whatever colour it was given. With a
    // cycle of 12 each new gondola steps back a twelfth of a turn, so the 13th returns to the
    // first one's hue.
    const glm::vec4 color =
        _gondolas.empty() ? parameters._initialGondolaColor
                          : MiscUtil::ShiftHue(_gondolas.back()->Color(),
                                               -1.0f / static_cast<float>(parameters._gondolaGradationCycle));
    AddGondola(color, withEffect);
}

void FerrisWheelContainer::AddGondola(glm::vec4 color, bool withEffect) {
    Gondola* gondola = Gondola::Instantiate(Object().GetScene());
    if (!gondola) return;  // the template was checked at load; a failed copy only costs the purchase
    gondola->SetColor(color);
    ConnectGondola(gondola, withEffect);
}

// If no arm can be made, the gondola is destroyed and the list stays as it was, so a caller must
// not go on using its pointer unless GondolasCount() has grown.
void FerrisWheelContainer::ConnectGondola(Gondola* gondola, bool withEffect) {
    const int slot = GondolasCount();
    gondola->GetTransform().SetParent(_gondolasContainer.Get(), true);
    // ApplyWeightConfig reaches only gondolas already in the list, so a newcomer gets the current
    // values here.
    gondola->SetWeightConfig(CurrentWeightConfig());
    GondolaArm* arm = MakeArm(slot);
    if (!arm) {
        gondola->Object().GetScene().Destroy(gondola->Object());
        return;
    }
    gondola->ConnectWithArm(arm);
    // A gondola's own arm is never drawn: the decorative arms stand in for it.
    for (engine::Renderer* renderer : arm->Object().GetComponentsInChildren<engine::Renderer>(true))
        renderer->SetEnabled(false);
    if (withEffect) {
        arm->PlayExtendMotion(ArmMotionSeconds);
        gondola->PlayAddEffect(ArmMotionSeconds);
    }
    // Appended last, so the list never holds a gondola without an arm from a failed attempt, and
    // `slot`, read from the count above, is the index it lands on.
    _gondolas.emplace_back(gondola);
}

void FerrisWheelContainer::MoveRotation(float angleDegrees, bool byPhysics) {
    _stand->Wheel()->MoveRotation(angleDegrees, byPhysics);
}

void FerrisWheelContainer::MergeGondolas(const std::vector<int>& indices) {
    if (indices.size() < 2) return;
    // Sorting puts the survivor first: {5, 1, 3} becomes {1, 3, 5}, where 1 stays and 3 and 5 are
    // merged into it.
    std::vector<int> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        FERRIS_ASSERT(sorted[k] >= 0 && sorted[k] < GondolasCount(),
                      "a merge index names no gondola of the wheel");
        FERRIS_ASSERT(k == 0 || sorted[k] != sorted[k - 1], "a gondola cannot be merged into itself");
    }
    for (std::size_t k = 1; k < sorted.size(); ++k) {
        if (GondolaArm* arm = _gondolas[sorted[k]]->Arm.Get()) {
            arm->PlayShrinkMotion(ArmMotionSeconds);
            // The delay equals the length of the shrink motion, so the arm lasts until the motion
            // has ended.
            arm->Object().GetScene().Destroy(arm->Object(), ArmMotionSeconds);
        }
    }
    // From the highest index down, so the lower indices stay valid while removing.
    std::vector<Gondola*> others;
    // Stopping at 1 spares the survivor and keeps the unsigned counter from wrapping below 0; the
    // size check at the top guarantees that the start is at least 1.
    for (std::size_t k = sorted.size() - 1; k >= 1; --k) {
        Gondola* merged = _gondolas[sorted[k]].Get();
        merged->DisconnectFromArm();
        others.push_back(merged);
        _gondolas.erase(_gondolas.begin() + sorted[k]);
    }
    // Only higher indices were erased, so sorted[0] still names the survivor.
    _gondolas[sorted[0]]->Merge(others);
    // Has to follow the erasing, since the targets come from the new indices. Merging 1, 3 and 5
    // of six gondolas leaves the old 0, 1, 2 and 4, and only the old 4 has to move, to slot 3.
    TurnArmsToTheirSlots();
}

// The rotation is local to the wheel, so the arm turns with it and keeps its slot at any wheel
// angle. Gives null when the copy fails.
GondolaArm* FerrisWheelContainer::MakeArm(int slot) {
    GondolaArm* arm = GondolaArm::Instantiate(&Wheel()->GetTransform());
    if (arm) arm->GetTransform().SetLocalRotation(ZRotation(GetPreferredArmAngleOfIndex(slot)));
    return arm;
}

GondolaWeightConfig FerrisWheelContainer::CurrentWeightConfig() const {
    return {_weightDistance.Value(), _weightRadius.Value()};
}

void FerrisWheelContainer::ApplyWeightConfig(const GondolaWeightConfig& config) {
    for (const engine::Ref<Gondola>& gondola : _gondolas)
        if (gondola) gondola->SetWeightConfig(config);
}

// With a range of 20 the window is 170 to 190, ends included. For a slot at 270, a wheel going
// from 258 to 262 takes the gondola from 168 to 172, which is an arrival; turning back the same
// way is a departure.
void FerrisWheelContainer::TestBoardingWindow(float previousAngle, float currentAngle) {
    const float range = Parameters::I(*this)->_gondolaBoardingRangeDegrees;
    const float lo = 180.0f - range * 0.5f;
    const float hi = 180.0f + range * 0.5f;
    auto inside = [lo, hi](float angle) { return lo <= angle && angle <= hi; };
    // Subscribers run inside Publish and may change the list: it is indexed afresh every time.
    for (std::size_t i = 0; i < _gondolas.size(); ++i) {
        Gondola* gondola = _gondolas[i].Get();
        if (!gondola) continue;
        const float slot = MiscUtil::UnsignedDegrees(GetPreferredArmAngleOfIndex(static_cast<int>(i)));
        const float current = MiscUtil::UnsignedDegrees(currentAngle + slot);
        const float previous = MiscUtil::UnsignedDegrees(previousAngle + slot);
        // The two conditions exclude each other, so a gondola is published at most once per call
        // and its pointer is not used again after a subscriber may have destroyed it.
        if (inside(current) && !inside(previous)) _onArriveGondola.Publish(gondola);
        if (inside(previous) && !inside(current)) _onDepartGondola.Publish(gondola);
    }
}

void FerrisWheelContainer::TurnArmsToTheirSlots() {
    const Parameters& parameters = *Parameters::I(*this);
    for (std::size_t i = 0; i < _gondolas.size(); ++i) {
        GondolaArm* arm = _gondolas[i] ? _gondolas[i]->Arm.Get() : nullptr;
        if (!arm) continue;
        const glm::quat target = ZRotation(GetPreferredArmAngleOfIndex(static_cast<int>(i)));
        // Gondolas ahead of the first removed index keep their slots, so arms already in place get
        // no tween.
        if (SameRotation(arm->GetTransform().LocalRotation(), target)) continue;
        // In the fixed step: the arm's kinematic body carries its gondola round with it.
        engine::Tweens::LocalRotate(arm->GetTransform(), target, parameters._mergeDuration1)
            .SetEase(parameters._mergeEase1)
            .SetUpdate(engine::TweenUpdate::FixedStep);
    }
}
