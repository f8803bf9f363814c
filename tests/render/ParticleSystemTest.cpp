/*
 * Follows particle effects through simulated time: bursts appear, particles die, and the scene
 * object goes away once nothing in it is alive. MakeEffect builds an effect with fixed timings,
 * and the tests advance the world and compare counts or alpha at moments between those events.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "support/TestWorld.h"

using engine::ParticleSystem;
using engine::Ref;
using engine::SceneObject;

namespace {
class ParticleSystemTest : public TestWorld {
protected:
    // Burst times and counts pair up by index. Equal lifetime limits remove the randomness, so the
    // moment of each burst's death is known.
    ParticleSystem& MakeEffect(std::vector<float> times, std::vector<float> counts, float lifetime,
                               SceneObject* parent = nullptr) {
        // Settings go in before the creation hook, as the loader does it.
        auto& object =
            scene->CreateObjectForConstruction("effect", parent ? &parent->GetTransform() : nullptr);
        auto system = std::make_unique<ParticleSystem>();
        auto& s = system->GetSettings();
        s.burstTimes = std::move(times);
        s.burstCounts = std::move(counts);
        s.lifetimeMin = s.lifetimeMax = lifetime;
        // Taken before ownership moves to the object; moving the pointer leaves the component
        // where it is.
        ParticleSystem& ref = *system;
        object.AttachComponent(std::move(system));
        scene->FinishConstruction({&object});
        return ref;
    }
};
}  // namespace

TEST_F(ParticleSystemTest, PlaysOnCreationAndRemovesItselfAfterTheLastParticle) {
    ParticleSystem& effect = MakeEffect({0.0f, 0.2f}, {10, 5}, 0.5f);
    // The effect reference dangles once the object is removed, so the end is observed through this
    // Ref.
    Ref<SceneObject> object(&effect.Object());
    EXPECT_EQ(effect.LiveParticleCount(), 10) << "the first burst shows in the creation frame";
    RunSeconds(0.25f);
    EXPECT_EQ(effect.LiveParticleCount(), 15);
    RunSeconds(0.3f);  // 0.55 s: the first burst has died
    EXPECT_EQ(effect.LiveParticleCount(), 5);
    ASSERT_TRUE(object);
    RunSeconds(0.2f);  // 0.75 s: the second burst died at 0.7 s
    EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, EffectWaitsForItsLongerLivedParts) {
    ParticleSystem& root = MakeEffect({0.0f}, {4}, 0.2f);
    MakeEffect({0.0f}, {4}, 0.6f, &root.Object());
    Ref<SceneObject> object(&root.Object());
    // The root's own particles died at 0.2 s, while the child's last until 0.6 s.
    RunSeconds(0.4f);
    EXPECT_TRUE(object) << "its child still has particles";
    RunSeconds(0.4f);
    EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, FadesOutAtTheEndOfLife) {
    ParticleSystem& effect = MakeEffect({0.0f}, {1}, 1.0f);
    effect.GetSettings().fadeOut = 0.5f;
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(effect.Batch().particles[0].color.a, 1.0f);
    RunSeconds(0.5f);
    // At 0.75 s a quarter of the life remains, half of the 0.5 fade, so alpha is 0.5. The
    // tolerance allows for stepping in whole frames.
    EXPECT_NEAR(effect.Batch().particles[0].color.a, 0.5f, 0.05f);
}
