/*
 * Joins a wheel, a ground route and profit points into one field. InitializeIfNotYet asks the
 * route for the time nearest each profit point's receive box, then feeds that time to
 * GetEarnerPositionAndRotation to place the anchor on the smoothed path. Speed and capacity are
 * read straight from the wheel.
 */
#include "field/Field.h"

#include "engine/assets/FieldVisitor.h"
#include "field/EarnerRoute.h"
#include "field/EffectManager.h"
#include "field/ProfitPoint.h"
#include "wheel/FerrisWheelContainer.h"

void Field::Reflect(engine::FieldVisitor& v) {
    v.Reference("_ferrisWheel", _ferrisWheel, {.required = true});
    v.Reference("_earnerRoute", _earnerRoute, {.required = true});
    v.ReferenceList("_profitPoints", _profitPoints);
    v.Reference("_activationEffectEmissionPoint", _activationEffectEmissionPoint, {.required = true});
}

float Field::RotationSpeed() const {
    return _ferrisWheel->RotationSpeed();
}

int Field::MaxEarnerCount() const {
    return _ferrisWheel->MaxGondolaCount();
}

// Call this after the route's Awake: with no corners yet each time would come out as 0, and the
// flag would keep it so.
void Field::InitializeIfNotYet() {
    if (_isInitialized) return;
    _profitPointsAsTime.clear();
    for (const auto& point : _profitPoints)
        _profitPointsAsTime.push_back(_earnerRoute->FindClosestPointAsTime(point->ReceiveBoxPosition()));
    for (size_t i = 0; i < _profitPoints.size(); ++i)
        _profitPoints[i]->PutAnchorOn(GetEarnerPositionAndRotation(_profitPointsAsTime[i]).first);
    _isInitialized = true;
}

std::pair<glm::vec3, glm::quat> Field::GetEarnerPositionAndRotation(float t) const {
    const EarnerRoute& route = *_earnerRoute;
    // Half the window as route time: on a route 50 units long h is 0.025, so the samples lie 1.25
    // units before and after t.
    float h = 2.5f / route.TotalLength() * 0.5f;
    glm::vec3 ahead = route.GetPosition(t + h);
    glm::vec3 behind = route.GetPosition(t - h);
    glm::vec3 heading = ahead - behind;
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    // When both samples coincide there is no direction to normalise, and the identity rotation
    // stays.
    if (glm::dot(heading, heading) > 1e-12f)
        rotation = glm::quatLookAtLH(glm::normalize(heading), glm::vec3(0, 1, 0));
    // The midpoint cuts corners: at a right angle between long edges it passes about 0.88 units
    // inside the corner, turned halfway.
    return {(ahead + behind) * 0.5f, rotation};
}

void Field::PlayActivationEffect() {
    EffectManager* effects = EffectManager::I(*this);
    if (!effects) return;
    // The effect stays a child of the field but is moved from the template's placement to the
    // emission point.
    if (engine::ParticleSystem* effect = effects->PlayAddRouteEffect(&GetTransform()))
        effect->GetTransform().SetPosition(_activationEffectEmissionPoint->Position());
}
