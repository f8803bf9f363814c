/*
 * Maps property names to process-wide integer ids and looks colours up by them.
 */
#include "engine/render/Material.h"

#include <unordered_map>

namespace engine {

int Material::PropertyToId(const std::string& name) {
    static std::unordered_map<std::string, int> ids;
    // The size is read before the insertion, so ids run 1, 2, 3; a known name keeps its id.
    auto [it, inserted] = ids.try_emplace(name, static_cast<int>(ids.size()) + 1);
    return it->second;
}

glm::vec4 Material::GetColor(int propertyId) const {
    auto it = _colors.find(propertyId);
    return it == _colors.end() ? glm::vec4(0.0f) : it->second;
}

}  // namespace engine
