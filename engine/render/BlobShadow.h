#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/render/ShadowDrop.h"

namespace engine {

class World;

// A soft blob shadow on the ground straight under the object, so figures and hanging things do not
// float. Cheap on purpose: one flat quad per caster, all drawn in one instanced call. The shadow
// spreads and fades as the object rises and is gone `fadeHeight` above the ground.
class BlobShadow : public Component {
public:
    // The drop to draw this frame; none while the object is higher than the shadow reaches or below
    // the ground.
    std::optional<ShadowDrop> Drop() const;

    void Reflect(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

    // Casters that are enabled on active objects, in the order they were enabled.
    static const std::vector<BlobShadow*>& Casting(World& world);

private:
    float _size = 1.0f;  // diameter on the ground, local units (scaled with the object)
    float _opacity = 0.3f;
    float _softness = 0.6f;
    float _fadeHeight = 6.0f;  // world units above the ground where the shadow is gone
    float _spread = 0.5f;  // how much wider the shadow is at the fade height, fraction of its size
    float _groundHeight = 0.04f;  // world y of the ground it lies on, just over paths and plazas
    ComponentList<BlobShadow>::Place _casting;
};

}  // namespace engine
