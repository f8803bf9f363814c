#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderEnvironment.h"

namespace engine {

class Scene;

// The sun, sky and fog of a scene, as a designer sets them. Without one the defaults are used.
class SceneLighting : public Component {
public:
    static const RenderEnvironment& Of(const Scene& scene);

    const RenderEnvironment& Environment() const { return _environment; }
    void Reflect(FieldVisitor& visitor) override;

private:
    RenderEnvironment _environment;
};

}  // namespace engine
