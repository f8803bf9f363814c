/*
 * Checks a gondola's colour material, weight, hinge, entrance animation and trace id, and the
 * stretching of an arm. Cases that need no wheel take a free gondola from Loose(), while the
 * entrance animation goes through a built wheel, whose container is asked to add the gondola.
 * Timed checks run the world forward and read state in between, so the waits in a test add up and
 * changing one shifts every later check.
 */
#include <gtest/gtest.h>

#include "engine/app/EngineSystems.h"
#include "engine/render/ParticleSystem.h"
#include "wheel/WheelWorld.h"

using engine::Material;

namespace {
class GondolaTest : public WheelWorld {
protected:
    // Without a parent the gondola goes straight into the fixture's scene, so no container places
    // or turns it.
    Gondola& Loose(engine::Transform* parent = nullptr) {
        return *(parent ? Gondola::Instantiate(parent) : Gondola::Instantiate(*scene));
    }
};

// The tolerance applies to each axis separately, not to the distance, so a failure shows which
// axis is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST_F(GondolaTest, SetColorTwiceLeavesOneOwnMaterialSharedByItsColourRenderersAndTheTemplatesUntouched) {
    Gondola& gondola = Loose();
    const auto renderers = gondola.Object().GetComponentsInChildren<engine::Renderer>();
    std::vector<std::shared_ptr<Material>> original;
    // Taken before the first SetColor, so these are the shared template materials that the later
    // checks compare against, index by index.
    for (auto* renderer : renderers) original.push_back(renderer->SharedMaterial());
    const glm::vec4 templateColor = original.front()->GetColor(Gondola::MaterialColorHash());

    gondola.SetColor({0.2f, 0.4f, 1.0f, 1.0f});
    // Held weakly on purpose: a shared_ptr here would keep the first material alive and expired()
    // could not become true.
    std::weak_ptr<Material> first = gondola.OwnMaterial();
    gondola.SetColor({1.0f, 0.5f, 0.0f, 1.0f});

    EXPECT_TRUE(first.expired()) << "the first own material is gone";
    const Material& own = *gondola.OwnMaterial();
    EXPECT_EQ(own.GetColor(Gondola::MaterialColorHash()), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    // Same hue and saturation at half the brightness.
    EXPECT_EQ(own.GetColor(Gondola::MaterialEmissionColorHash()), glm::vec4(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(gondola.Color(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    int coloured = 0;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (renderers[i]->SharedMaterial() == gondola.OwnMaterial()) {
            ++coloured;
        } else {
            EXPECT_EQ(renderers[i]->SharedMaterial(), original[i]) << "not a colour renderer";
        }
    }
    EXPECT_EQ(coloured, 6);
    // Reads the template itself again, which would have changed if SetColor had written to the
    // shared material instead of an own one.
    EXPECT_EQ(original.front()->GetColor(Gondola::MaterialColorHash()), templateColor);
}

TEST_F(GondolaTest, WeightIsPlacedAndSizedInTheLocalUnitsOfItsParent) {
    struct Case {
        float parentScale;
        float distance, radius;
        float localY, localScale;
    };
    // Local distance is distance / parentScale and local scale is the diameter / parentScale: 3 /
    // 2 gives 1.5 down and 2 * 1 / 2 gives 1. The last row shows that a zero weight collapses to
    // the pivot.
    const Case cases[] = {
        {2.0f, 3.0f, 1.0f, -1.5f, 1.0f}, {1.0f, 3.0f, 0.7f, -3.0f, 1.4f}, {2.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parentScale);
        engine::SceneObject& holder = Make("holder");
        holder.GetTransform().SetLocalScale(glm::vec3(c.parentScale));
        // The tilt must not leak into the result: the weight stays on the gondola's own y axis
        // however the parent is turned.
        holder.GetTransform().SetRotation(ZRotation(30));
        Gondola& gondola = Loose(&holder.GetTransform());
        gondola.SetWeightConfig({c.distance, c.radius});
        const engine::Transform& weight = gondola.Weight()->GetTransform();
        ExpectNear(weight.LocalPosition(), {0, c.localY, 0});
        ExpectNear(weight.LocalScale(), glm::vec3(c.localScale));
    }
}

TEST_F(GondolaTest, WeightMovesTheCenterOfMassOfTheBodyAtTheNextStep) {
    Gondola& gondola = Loose();
    // A kinematic body does not fall, so the drop measured below can come only from the weight and
    // not from gravity.
    gondola.Rigidbody()->SetKinematic(true);
    RunFrames(1, 0.02f);
    const float before = gondola.Rigidbody()->WorldCenterOfMass().y;
    gondola.SetWeightConfig({6.0f, 2.0f});
    RunFrames(1, 0.02f);
    EXPECT_LT(gondola.Rigidbody()->WorldCenterOfMass().y, before - 1.0f);
}

TEST_F(GondolaTest, ConnectingJoinsTheArmsJointBodyAndMovesThereDisconnectingLetsGo) {
    engine::SceneObject& holder = Make("holder");
    GondolaArm& first = *GondolaArm::Instantiate(&holder.GetTransform());
    GondolaArm& second = *GondolaArm::Instantiate(&holder.GetTransform());
    // Turning by -90 degrees about z swings the arm from up to +x, which puts its joint at
    // (OriginalRadius, 0, 0), well away from the first arm's.
    second.GetTransform().SetLocalRotation(ZRotation(-90));
    Gondola& gondola = Loose();

    gondola.ConnectWithArm(&first);
    EXPECT_EQ(gondola.Arm.Get(), &first);
    EXPECT_EQ(gondola.Hinge()->ConnectedBody(), first.RigidbodyForJoint());
    EXPECT_EQ(gondola.Hinge()->ConnectedAnchor(), glm::vec3(0.0f));
    ExpectNear(gondola.GetTransform().Position(), first.RigidbodyForJoint()->GetTransform().Position());

    gondola.DisconnectFromArm();
    EXPECT_FALSE(gondola.Arm);
    EXPECT_EQ(gondola.Hinge()->ConnectedBody(), nullptr);
    EXPECT_FALSE(gondola.Hinge()->IsConnected());

    gondola.ConnectWithArm(&second);
    ExpectNear(gondola.GetTransform().Position(), {Wheel::OriginalRadius, 0, 0});
    // Placement alone would pass right after connecting; two seconds of gravity show that the
    // hinge really holds the pivot at the joint.
    RunSeconds(2.0f);
    EXPECT_LT(PivotGap(gondola), 0.01f) << "hangs from the new arm";
    EXPECT_EQ(gondola.Rigidbody(), gondola.Object().GetComponent<engine::RigidBody>());
}

TEST_F(GondolaTest, AddEffectHidesAtOnceGrowsInAfterTheDelayAndEndsAtFullSize) {
    FerrisWheelContainer& wheel = BuildWheel();
    // Lets the wheel's start run before a gondola is added.
    RunFrames(1);
    const std::size_t effectsBefore = engine::ParticleSystem::Playing(*world).size();
    wheel.AddGondola(true);
    Gondola& gondola = *wheel.GetAllGondolas().front();
    const engine::Transform& cabin = *gondola.ScalingMotionOrigin();
    EXPECT_EQ(cabin.LocalScale(), glm::vec3(0.0f));
    // Tilted well past the 10 degrees allowed later, so that check passes only if the gondola has
    // been straightened meanwhile.
    gondola.GetTransform().SetLocalRotation(ZRotation(40));

    // The checks fall at about 0.15, 0.25 and 0.35 seconds after adding: hidden, growing, then
    // past the start of the particle effect.
    RunSeconds(0.15f);
    EXPECT_EQ(cabin.LocalScale(), glm::vec3(0.0f)) << "hidden during the delay";
    RunSeconds(0.1f);
    EXPECT_GT(cabin.LocalScale().x, 0.1f);
    EXPECT_LT(cabin.LocalScale().x, 0.9f);
    EXPECT_LT(TiltDegrees(gondola.GetTransform()), 10.0f) << "reset to hang straight";
    EXPECT_EQ(engine::ParticleSystem::Playing(*world).size(), effectsBefore);
    RunSeconds(0.1f);
    // Must be an assertion that stops the test, since back() on the next line needs a non-empty
    // list.
    ASSERT_GT(engine::ParticleSystem::Playing(*world).size(), effectsBefore) << "effect at 0.3 s";
    const glm::vec3 effect = engine::ParticleSystem::Playing(*world).back()->GetTransform().Position();
    EXPECT_LT(glm::length(effect - gondola.AddEffectEmissionPoint()->Position()), 0.5f);
    float largest = 0.0f;
    // The overshoot lasts only briefly, so the scale is sampled every frame for a quarter of a
    // second and the peak is kept.
    for (int i = 0; i < 15; ++i) {
        RunFrames(1);
        largest = std::max(largest, cabin.LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f) << "punched";
    RunSeconds(0.1f);
    EXPECT_EQ(cabin.LocalScale(), glm::vec3(1.0f));
}

TEST_F(GondolaTest, ArmExtendsFromNothingAndShrinksToNothing) {
    GondolaArm& arm = *GondolaArm::Instantiate(*scene);
    engine::Transform& part = *arm.ScalingMotionOrigin();
    // The arm has to begin at full length, or the check for 0 after PlayExtendMotion would prove
    // nothing.
    ASSERT_EQ(part.LocalScale().y, 1.0f);
    arm.PlayExtendMotion(0.2f);
    EXPECT_EQ(part.LocalScale().y, 0.0f) << "starts from 0 even when already extended";
    RunSeconds(0.1f);
    // In-cubic: an eighth of the way at half time.
    EXPECT_NEAR(part.LocalScale().y, 0.125f, 0.03f);
    // Brings the total to 0.25 seconds, past the 0.2 second motion, so the end value can be
    // compared exactly.
    RunSeconds(0.15f);
    EXPECT_EQ(part.LocalScale(), glm::vec3(1.0f));

    arm.PlayShrinkMotion(0.2f);
    RunSeconds(0.1f);
    EXPECT_NEAR(part.LocalScale().y, 0.125f, 0.03f) << "out-cubic: seven eighths gone at half time";
    EXPECT_EQ(part.LocalScale().x, 1.0f);
    RunSeconds(0.15f);
    EXPECT_EQ(part.LocalScale().y, 0.0f);
}

TEST_F(GondolaTest, TraceIdsAreDistinctAndStay) {
    Gondola& a = Loose();
    Gondola& b = Loose();
    const int id = a.TraceId();
    RunFrames(3);
    EXPECT_EQ(a.TraceId(), id);
    EXPECT_NE(a.TraceId(), b.TraceId());
}

TEST_F(GondolaTest, TraceIdsCountPerWorldSoEveryWorldNumbersItsGondolasAlike) {
    // A braced list is evaluated from left to right, so the first gondola made is surely the first
    // id.
    const std::vector<int> ids = {Loose().TraceId(), Loose().TraceId()};
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));

    engine::World other;
    engine::AddEngineSystems(other);
    other.GetScene().CreateObject("Parameters").AddComponent<Parameters>();
    const std::vector<int> otherIds = {Gondola::Instantiate(other.GetScene())->TraceId(),
                                       Gondola::Instantiate(other.GetScene())->TraceId()};
    EXPECT_EQ(otherIds, ids) << "another world counts from its own start";
    // Continues at 3, not 5: the two gondolas of the other world did not advance this world's
    // count.
    EXPECT_EQ(Loose().TraceId(), 3);
}
