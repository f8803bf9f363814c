#include "engine/render/InstanceBatcher.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

bool IsBlended(const DrawItem& item) {
    return item.color.a < 1.0f;
}

bool MeshBefore(MeshId a, MeshId b) {
    return a.cache != b.cache ? a.cache < b.cache : a.index < b.index;
}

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
    AddOpaque(items);
    AddBlended(items, cameraPosition);
}

void InstanceBatcher::AddOpaque(std::span<const DrawItem> items) {
    _order.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!IsBlended(items[i])) _order.push_back(i);
    }
    std::stable_sort(_order.begin(), _order.end(),
                     [&](size_t a, size_t b) { return MeshBefore(items[a].mesh, items[b].mesh); });
    for (size_t i : _order) {
        const DrawItem& item = items[i];
        if (_groups.empty() || _groups.back().mesh != item.mesh ||
            _groups.back().blend != BlendMode::Opaque) {
            _groups.push_back({item.mesh, BlendMode::Opaque, _instances.size(), 0});
        }
        _instances.push_back({item.model, item.color, item.emission});
        _groups.back().count++;
    }
}

void InstanceBatcher::AddBlended(std::span<const DrawItem> items, glm::vec3 cameraPosition) {
    struct Key {
        MeshId mesh;
        float distance;
        float groupDistance;  // of the group's farthest instance: groups can only be ordered as wholes
        size_t item;
    };
    std::vector<Key> keys;
    for (size_t i = 0; i < items.size(); ++i) {
        if (IsBlended(items[i]))
            keys.push_back({items[i].mesh, DistanceSquared(items[i], cameraPosition), 0.0f, i});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.mesh != b.mesh ? MeshBefore(a.mesh, b.mesh) : a.distance > b.distance;
    });
    for (size_t run = 0; run < keys.size();) {
        size_t end = run;
        while (end < keys.size() && keys[end].mesh == keys[run].mesh) ++end;
        for (size_t k = run; k < end; ++k) keys[k].groupDistance = keys[run].distance;
        run = end;
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.groupDistance > b.groupDistance ||
               (a.groupDistance == b.groupDistance && MeshBefore(a.mesh, b.mesh));
    });
    for (const Key& key : keys) {
        const DrawItem& item = items[key.item];
        if (_groups.empty() || _groups.back().mesh != item.mesh ||
            _groups.back().blend != BlendMode::AlphaBlend) {
            _groups.push_back({item.mesh, BlendMode::AlphaBlend, _instances.size(), 0});
        }
        _instances.push_back({item.model, item.color, item.emission});
        _groups.back().count++;
    }
}

void InstanceBatcher::AddParticleCubes(MeshId cube, std::span<const Particle> particles, BlendMode blend) {
    if (particles.empty()) return;
    _groups.push_back({cube, blend, _instances.size(), static_cast<int>(particles.size())});
    const glm::vec3 tumbleAxis = glm::normalize(glm::vec3(1.0f));
    for (const Particle& p : particles) {
        glm::mat4 model = glm::translate(glm::mat4(1.0f), p.position);
        model = glm::rotate(model, p.rotation, tumbleAxis);
        model = glm::scale(model, glm::vec3(p.size));
        _instances.push_back({model, p.color, glm::vec3(0.0f)});
    }
}

}  // namespace engine
