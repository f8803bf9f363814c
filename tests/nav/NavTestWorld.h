#pragma once

#include <memory>

#include "engine/nav/NavMeshBuilder.h"

// A 40 x 40 square of ground at height 0 with an 8 x 8 box obstacle, 2 high, standing in its middle.
namespace navtest {

inline constexpr float ObstacleHalfWidth = 4.0f;

inline engine::NavMeshBuilder GroundWithObstacle() {
    engine::NavMeshBuilder builder;
    builder.AddPlane({0.0f, 0.0f, 0.0f}, {40.0f, 40.0f});
    builder.AddObstacle({{0.0f, 1.0f, 0.0f}, {2.0f * ObstacleHalfWidth, 2.0f, 2.0f * ObstacleHalfWidth}});
    return builder;
}

inline std::shared_ptr<engine::NavMesh> BuildGroundWithObstacle() {
    return GroundWithObstacle().Build().Value();
}

inline bool InsideObstacleFootprint(glm::vec3 p) {
    return std::abs(p.x) < ObstacleHalfWidth && std::abs(p.z) < ObstacleHalfWidth;
}

}  // namespace navtest
