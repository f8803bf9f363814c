#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/NameHash.h"

namespace engine {

// Named colour properties ("_Color", "_EmissionColor"). Materials are shared by value handles:
// renderers that hold the same shared_ptr draw with the same material.
class Material {
public:
    static constexpr const char* ColorProperty = "_Color";
    static constexpr const char* EmissionColorProperty = "_EmissionColor";

    // The id of a colour property's name: its hash, the same in every world (two names whose
    // hashes met would share a colour; the engine's two do not).
    static constexpr int PropertyToId(std::string_view name) { return static_cast<int>(NameHash(name)); }

    void SetColor(int propertyId, glm::vec4 color) { _colors[propertyId] = color; }
    void SetColor(const std::string& name, glm::vec4 color) { SetColor(PropertyToId(name), color); }
    glm::vec4 GetColor(int propertyId) const;
    glm::vec4 GetColor(const std::string& name) const { return GetColor(PropertyToId(name)); }
    bool HasColor(int propertyId) const { return _colors.count(propertyId) != 0; }

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    std::map<int, glm::vec4> _colors;
};

static_assert(Material::PropertyToId(Material::ColorProperty) !=
              Material::PropertyToId(Material::EmissionColorProperty));

}  // namespace engine
