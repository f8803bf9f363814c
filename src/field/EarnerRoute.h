#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// A closed loop on the ground through its corner transforms, parametrised by route time: t in
// [0, 1) is the fraction of the loop's length travelled from the first corner; any t wraps.
class EarnerRoute : public engine::Component {
public:
    const std::vector<glm::vec3>& WorldPositions() const { return _worldPositions; }
    const std::vector<float>& Lengths() const { return _lengths; }
    float TotalLength() const { return _totalLength; }
    const std::vector<float>& CumulativeLengths() const { return _cumulativeLengths; }

    glm::vec3 GetPosition(float t) const;
    // Route time in [0, 1] of the route point nearest to the world position.
    float FindClosestPointAsTime(glm::vec3 position) const;

    // Takes the corners' world positions once; later moves of the corners do not change the route.
    void Awake() override;
    void Reflect(engine::FieldVisitor& visitor) override;

    // For tests and tools: builds the route from corner positions directly.
    void SetCorners(const std::vector<glm::vec3>& worldPositions);

private:
    std::vector<engine::Ref<engine::Transform>> _vertices;
    std::vector<glm::vec3> _worldPositions;
    std::vector<float> _lengths;
    float _totalLength = 0.0f;
    std::vector<float> _cumulativeLengths;
};
