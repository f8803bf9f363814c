/*
 * Start fills _guests once; Update then polls the list every frame and gives a new target to those
 * that have arrived. Both take their points from RandomSpot, so the crowd stays spread around the
 * object's current position.
 */
#include "guests/WanderingGuests.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Parameters.h"

void WanderingGuests::Start() {
    const float scale = Parameters::I(*this)->_guestScale;
    for (int i = 0; i < _count; ++i) {
        Guest* guest = Guest::Instantiate(&GetTransform());
        // A failed copy ends the loop and keeps the guests made so far, so the crowd can be
        // smaller than _count.
        if (!guest) return;
        guest->GetTransform().SetPosition(RandomSpot());
        guest->GetTransform().SetLocalScale(glm::vec3(scale));
        guest->SetDestination(RandomSpot(), false);
        _guests.emplace_back(guest);
    }
}

void WanderingGuests::Update() {
    for (const engine::Ref<Guest>& ref : _guests)
        if (Guest* guest = ref.Get(); guest && guest->HasReachedDestination(_arrivalRadius))
            guest->SetDestination(RandomSpot(), false);
}

// Subtracting 0.5 centres the draw: with a side of 20, a draw of 0.75 gives +5. The sides follow
// the world axes even if the object is rotated, and the height is the object's own.
glm::vec3 WanderingGuests::RandomSpot() const {
    const glm::vec3 centre = GetTransform().Position();
    // One draw per statement, so x is drawn before z whatever the compiler.
    const float x = (GetWorld().GetRandom().Value() - 0.5f) * _areaSize.x;
    const float z = (GetWorld().GetRandom().Value() - 0.5f) * _areaSize.y;
    return centre + glm::vec3(x, 0.0f, z);
}

void WanderingGuests::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("_count", _count, {.min = 0, .max = 5000, .unit = "guests"});
    visitor.Field("_areaSize", _areaSize, {.unit = "units"});
    visitor.Field("_arrivalRadius", _arrivalRadius, {.min = 0.01, .unit = "units"});
    Parameters::RequireIn(visitor, *this);
    Guest::RequireTemplatesIn(visitor, *this);
}
