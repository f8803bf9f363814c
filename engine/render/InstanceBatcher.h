#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/render/BlendMode.h"
#include "engine/render/DrawItem.h"
#include "engine/render/MeshId.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/Particle.h"

namespace engine {

// A run of instances of one mesh drawn with one call.
struct InstanceGroup {
    MeshId mesh;
    BlendMode blend = BlendMode::Opaque;
    size_t first = 0;  // index into Instances()
    int count = 0;
};

// Sorts a frame's draw items into instance groups, in drawing order: opaque groups first, one per
// mesh, the group with the nearest instance first and each group's instances front to back, so the
// depth test rejects what is hidden before it is shaded; floors after them, in the order they came
// (overlapping floor layers keep which one wins a depth tie); then blended groups, farthest first,
// their instances back to front from the camera; then particle cubes in the order they were added.
class InstanceBatcher {
public:
    void Clear();
    void AddItems(std::span<const DrawItem> items, glm::vec3 cameraPosition);
    void AddParticleCubes(MeshId cube, std::span<const Particle> particles, BlendMode blend);

    const std::vector<MeshInstance>& Instances() const { return _instances; }
    const std::vector<InstanceGroup>& Groups() const { return _groups; }

private:
    // One item's place in the drawing order.
    struct SortKey {
        MeshId mesh;
        bool floor;
        float distance;  // squared, from the camera to the item's origin
        float groupDistance;  // of the group's first instance: groups can only be ordered as wholes
        size_t item;
    };

    void AddOpaque(std::span<const DrawItem> items, glm::vec3 cameraPosition);
    void AddBlended(std::span<const DrawItem> items, glm::vec3 cameraPosition);
    void AddSorted(std::span<const DrawItem> items, BlendMode blend);

    std::vector<MeshInstance> _instances;
    std::vector<InstanceGroup> _groups;
    std::vector<SortKey> _keys;  // scratch, kept to avoid reallocating every frame
};

}  // namespace engine
