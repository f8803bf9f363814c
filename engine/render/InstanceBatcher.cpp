/*
 * Turns draw items and particles into one flat instance array plus groups, each naming a mesh, a
 * blend mode and a contiguous range of instances. Opaque items are added first and blended ones
 * after them, each through the same steps: collect sort keys, sort within meshes, sort the mesh
 * runs against each other, then append. The key list is scratch space shared by both passes.
 * Everything appends, so Clear has to come before a new frame's items.
 */
#include "engine/render/InstanceBatcher.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

bool IsBlended(const DrawItem& item) {
    return item.color.a < 1.0f;
}

// Gives meshes a fixed order, which the sorts need to bring equal meshes together and to break
// ties.
bool MeshBefore(MeshId a, MeshId b) {
    return a.cache != b.cache ? a.cache < b.cache : a.index < b.index;
}

// Measures to the model matrix's translation, not to the mesh's surface; the square orders the
// same and saves a root.
float DistanceSquared(const DrawItem& item, glm::vec3 cameraPosition) {
    glm::vec3 offset = glm::vec3(item.model[3]) - cameraPosition;
    return glm::dot(offset, offset);
}

}  // namespace

void InstanceBatcher::Clear() {
    _instances.clear();
    _groups.clear();
}

void InstanceBatcher::AddItems(std::span<const DrawItem> items, glm::vec3 cameraPosition) {
    AddOpaque(items, cameraPosition);
    AddBlended(items, cameraPosition);
}

void InstanceBatcher::AddOpaque(std::span<const DrawItem> items, glm::vec3 cameraPosition) {
    _keys.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (IsBlended(item)) continue;
        // Floors all tie at 0, so the stable sorts keep them in the order they came.
        const float distance = item.floor ? 0.0f : DistanceSquared(item, cameraPosition);
        _keys.push_back({item.mesh, item.floor, distance, 0.0f, i});
    }
    // First sort: floors last, equal meshes adjacent, nearest item first within each mesh.
    std::stable_sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.floor != b.floor) return b.floor;
        return a.mesh != b.mesh ? MeshBefore(a.mesh, b.mesh) : a.distance < b.distance;
    });
    for (size_t run = 0; run < _keys.size();) {
        size_t end = run;
        while (end < _keys.size() && _keys[end].mesh == _keys[run].mesh &&
               _keys[end].floor == _keys[run].floor)
            ++end;
        // The run's first item is its nearest, so its distance stands for the whole group.
        for (size_t k = run; k < end; ++k) _keys[k].groupDistance = _keys[run].distance;
        run = end;
    }
    // Being stable, this moves whole runs and keeps their inner order. With mesh A at squared
    // distances 4 and 100 and B at 9, the result is A4, A100, B9.
    std::stable_sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.floor != b.floor) return b.floor;
        return a.groupDistance < b.groupDistance ||
               (a.groupDistance == b.groupDistance && MeshBefore(a.mesh, b.mesh));
    });
    AddSorted(items, BlendMode::Opaque);
}

void InstanceBatcher::AddBlended(std::span<const DrawItem> items, glm::vec3 cameraPosition) {
    _keys.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        if (IsBlended(items[i]))
            _keys.push_back({items[i].mesh, false, DistanceSquared(items[i], cameraPosition), 0.0f, i});
    }
    // Farthest first here, since blending needs what lies behind to be drawn already.
    std::sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) {
        return a.mesh != b.mesh ? MeshBefore(a.mesh, b.mesh) : a.distance > b.distance;
    });
    for (size_t run = 0; run < _keys.size();) {
        size_t end = run;
        while (end < _keys.size() && _keys[end].mesh == _keys[run].mesh) ++end;
        for (size_t k = run; k < end; ++k) _keys[k].groupDistance = _keys[run].distance;
        run = end;
    }
    // Groups go by their farthest item. With A at 100 and 4 and B at 9, the order is A100, A4, B9:
    // back to front within a mesh, but not across overlapping groups.
    std::stable_sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) {
        return a.groupDistance > b.groupDistance ||
               (a.groupDistance == b.groupDistance && MeshBefore(a.mesh, b.mesh));
    });
    AddSorted(items, BlendMode::AlphaBlend);
}

void InstanceBatcher::AddSorted(std::span<const DrawItem> items, BlendMode blend) {
    for (const SortKey& key : _keys) {
        const DrawItem& item = items[key.item];
        // Only the last group can grow, because a group's instances must stay contiguous.
        if (_groups.empty() || _groups.back().mesh != item.mesh || _groups.back().blend != blend) {
            _groups.push_back({item.mesh, blend, _instances.size(), 0});
        }
        _instances.push_back({item.model, item.color, item.emission});
        _groups.back().count++;
    }
}

void InstanceBatcher::AddParticleCubes(MeshId cube, std::span<const Particle> particles, BlendMode blend) {
    if (particles.empty()) return;
    // Pushed before the instances, so the current array size is the index of the group's first
    // cube. Particles keep the order they came in.
    _groups.push_back({cube, blend, _instances.size(), static_cast<int>(particles.size())});
    const glm::vec3 tumbleAxis = glm::normalize(glm::vec3(1.0f));
    for (const Particle& p : particles) {
        glm::mat4 model = glm::translate(glm::mat4(1.0f), p.position);
        model = glm::rotate(model, p.rotation, tumbleAxis);
        // The matrices apply in reverse: a cube is scaled, then turned about its own centre, then
        // moved into place.
        model = glm::scale(model, glm::vec3(p.size));
        _instances.push_back({model, p.color, glm::vec3(0.0f)});
    }
}

}  // namespace engine
