#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"

// Fills a regular grid with copies of a template each time it is enabled: along x first, then
// along z, then layer by layer upward along y. Whatever children it had before are removed.
class StackedItems : public engine::Component {
public:
    // Every copy is a whole template instance made in one frame; the limit holds for the grids of a
    // scene together.
    static constexpr int MaxCopies = 10000;

    std::string itemTemplate;  // resource path of what to copy
    int xCount = 1;
    int yCount = 1;
    int zCount = 1;
    glm::vec3 interval{1.0f};  // grid spacing in this object's local units

    // The local position of copy i; all three counts must be above zero.
    glm::vec3 GridPosition(int index) const;
    int64_t CopiesCount() const { return int64_t{xCount} * yCount * zCount; }

    void OnEnable() override;
    void Reflect(engine::FieldVisitor& visitor) override;
    std::optional<engine::ObjectRemoval> RemovesByItself() const override {
        return engine::ObjectRemoval{&Object(), true, false, "a grid replaces the children of its object"};
    }
};
