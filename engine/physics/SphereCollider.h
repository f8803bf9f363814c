#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; under a non-uniform scale it takes the largest axis.
class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        NoteShapeChange();
    }

    void Reflect(FieldVisitor& visitor) override;

protected:
    ColliderDesc Shape() const override;

private:
    float _radius = 0.5f;  // local units
};

}  // namespace engine
