#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box along its object's axes.
class BoxCollider final : public Collider {
public:
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size) {
        _size = size;
        NoteShapeChange();
    }

    void Reflect(FieldVisitor& visitor) override;

protected:
    ColliderDesc Shape() const override;

private:
    glm::vec3 _size{1.0f};  // edge lengths, local units
};

}  // namespace engine
