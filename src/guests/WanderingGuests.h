#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "guests/Guest.h"

// Keeps a crowd of guests walking for a stress scene: on start it makes `_count` guests at random
// spots of a rectangle of the ground centred on its object, and whenever one arrives it sends it on
// to another random spot. The guests are its children and live as long as it does.
class WanderingGuests : public engine::Component {
public:
    int Count() const { return _count; }
    // Takes effect at start only.
    void SetCount(int count) { _count = count; }
    const std::vector<engine::Ref<Guest>>& Guests() const { return _guests; }

    void Start() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& visitor) override;

private:
    glm::vec3 RandomSpot() const;

    int _count = 100;
    glm::vec2 _areaSize{20.0f, 20.0f};  // world units along X and Z
    float _arrivalRadius = 0.5f;  // world units along the route
    std::vector<engine::Ref<Guest>> _guests;
};
