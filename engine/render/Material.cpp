/*
 * Looks up a colour by property id; one never set reads as transparent black.
 */
#include "engine/render/Material.h"

namespace engine {

glm::vec4 Material::GetColor(int propertyId) const {
    auto it = _colors.find(propertyId);
    return it == _colors.end() ? glm::vec4(0.0f) : it->second;
}

}  // namespace engine
