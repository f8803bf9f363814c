#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleBatch.h"

namespace engine {

class World;

enum class ParticleEmitShape { Point, Sphere, Ring };

// A burst effect described by its template. It starts playing when created and destroys its own
// object once every burst has fired and the last particle has died. Simulated in frame time.
class ParticleSystem : public Component {
public:
    // More particles than this in one burst is a typo, not an effect.
    static constexpr float MaxBurstCount = 10000.0f;

    struct Settings {
        ParticleShape shape = ParticleShape::Disc;
        BlendMode blend = BlendMode::AlphaBlend;
        ParticleEmitShape emitShape = ParticleEmitShape::Point;
        float emitRadius = 0.0f;  // world units: sphere radius or ring radius
        std::vector<float> burstTimes{0.0f};  // seconds after creation
        std::vector<float> burstCounts{20.0f};
        float lifetimeMin = 0.6f, lifetimeMax = 1.0f;  // seconds
        float speedMin = 2.0f, speedMax = 4.0f;  // world units per second
        glm::vec3 direction{0, 1, 0};  // in the object's space
        float spreadDegrees = 180.0f;  // cone half-angle around direction
        float gravity = 1.0f;  // factor on 9.81 downward
        float drag = 0.0f;  // per second
        float sizeMin = 0.2f, sizeMax = 0.4f;  // world units
        float endSize = 0.0f;  // factor on the start size at the end of life
        glm::vec4 colorA{1.0f}, colorB{1.0f};  // start colour: a random blend of the two
        float hueJitter = 0.0f;  // random hue shift up to this many turns
        glm::vec4 endTint{1.0f};  // colour multiplier at the end of life
        float fadeIn = 0.0f;  // share of the life spent fading in
        float fadeOut = 0.3f;  // share of the life spent fading out
        float spinSpeed = 0.0f;  // radians per second, random sign
    };

    Settings& GetSettings() { return _settings; }
    bool IsAlive() const;
    int LiveParticleCount() const { return static_cast<int>(_particles.size()); }
    // The particles as they are drawn this frame; valid until the next call.
    ParticleBatch Batch();

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& visitor) override;
    std::optional<ObjectRemoval> RemovesByItself() const override {
        return ObjectRemoval{&Object(), false, false, "an effect removes its object when done"};
    }

    static const std::vector<ParticleSystem*>& Playing(World& world);

private:
    struct Live {
        glm::vec3 position, velocity;
        float age, lifetime, size, spin;
        glm::vec4 color;
    };
    void Emit(int count);
    void Simulate(float dt);

    Settings _settings;
    std::vector<Live> _particles;
    std::vector<Particle> _drawn;
    float _age = 0.0f;
    size_t _nextBurst = 0;
    ComponentList<ParticleSystem>::Place _playing;
};

}  // namespace engine
