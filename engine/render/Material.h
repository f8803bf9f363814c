#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>

namespace engine {

// Named colour properties ("_Color", "_EmissionColor"). Materials are shared by value handles:
// renderers that hold the same shared_ptr draw with the same material.
class Material {
public:
    static constexpr const char* ColorProperty = "_Color";
    static constexpr const char* EmissionColorProperty = "_EmissionColor";

    static int PropertyToId(const std::string& name);

    void SetColor(int propertyId, glm::vec4 color) { _colors[propertyId] = color; }
    void SetColor(const std::string& name, glm::vec4 color) { SetColor(PropertyToId(name), color); }
    glm::vec4 GetColor(int propertyId) const;
    glm::vec4 GetColor(const std::string& name) const { return GetColor(PropertyToId(name)); }
    bool HasColor(int propertyId) const { return _colors.count(propertyId) != 0; }

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    std::map<int, glm::vec4> _colors;
};

}  // namespace engine
