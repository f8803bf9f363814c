/*
 * Tests the hinge joint as a component of scene objects: a body hangs from a kinematic pivot, and
 * the checks read the objects' transforms after some physics steps. Pivots are moved, scaled and
 * destroyed through their objects, so the cases also cover the way from scene to physics and back.
 * Connecting takes effect at once, while motion shows only after Steps.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "physics/PhysicsSceneWorld.h"
#include "support/DeathTests.h"

using engine::HingeJoint;
using engine::RigidBody;
using engine::SceneObject;

namespace {
class HingeJointTest : public PhysicsSceneWorld {
protected:
    // The object is placed before it gets its body, so the body starts at this position instead of
    // being moved there later.
    RigidBody& Pivot(const char* name, glm::vec3 position) {
        SceneObject& pivot = Make(name);
        pivot.GetTransform().SetPosition(position);
        return Kinematic(pivot);
    }
    // Distance between the two origins. It is near zero on a holding hinge only while both anchors
    // sit at their object's origin; the case with a shifted connected anchor compares with a fixed
    // point instead.
    static float Gap(const engine::Transform& a, const engine::Transform& b) {
        return glm::length(a.Position() - b.Position());
    }
};
}  // namespace

TEST_F(HingeJointTest, HingedBodyHangsFromAKinematicPivotMovedByItsObject) {
    RigidBody& pivot = Pivot("pivot", {0, 5, 0});
    SceneObject& bob = Bob(pivot, 0.8f);
    Steps(1);
    for (int i = 1; i <= 100; ++i) {
        // A hundred steps are two seconds, so 0.05 per step is 2.5 units per second, the speed the
        // body is expected to have picked up at the end.
        pivot.GetTransform().SetPosition({0.05f * static_cast<float>(i), 5, 0});
        Steps(1);
        ASSERT_LT(Gap(bob.GetTransform(), pivot.GetTransform()), 0.01f) << "step " << i;
    }
    EXPECT_NEAR(bob.GetComponent<RigidBody>()->Velocity().x, 0.05f / Step, 0.2f) << "carried along";
    EXPECT_LT(TiltDegrees(bob.GetTransform()), 15.0f) << "only the swing of the sudden start";
}

TEST_F(HingeJointTest, JointInATemplateLikeSceneConnectsWhenItsObjectWakes) {
    RigidBody& pivot = Pivot("pivot", {0, 5, 0});
    SceneObject& bob = Make("bob");
    bob.GetTransform().SetPosition({0, 5, 0});
    // Added before the object has a body. Even with the body in place the joint stays open until
    // it is told what to connect to, and then it connects without waiting for a step.
    auto& joint = bob.AddComponent<HingeJoint>();
    Sphere(bob, {0, -2, 0}, 0.5f);
    Body(bob);
    EXPECT_FALSE(joint.IsConnected());
    joint.SetConnectedBody(&pivot);
    EXPECT_TRUE(joint.IsConnected());
    Steps(50);
    EXPECT_LT(Gap(bob.GetTransform(), pivot.GetTransform()), 0.01f);
}

TEST_F(HingeJointTest, ClearedJointLetsTheBodyFallAndReconnectingHangsItOnTheNewBody) {
    RigidBody& first = Pivot("first", {0, 5, 0});
    RigidBody& second = Pivot("second", {6, 5, 0});
    SceneObject& bob = Bob(first);
    auto& joint = *bob.GetComponent<HingeJoint>();
    Steps(10);

    joint.SetConnectedBody(nullptr);
    EXPECT_FALSE(joint.IsConnected());
    // Twenty steps of free fall come to about 0.8 units, which takes the body from y = 5 to about
    // 4.2.
    Steps(20);
    EXPECT_LT(bob.GetTransform().Position().y, 4.5f);

    // Brought to the second pivot before connecting, or the hinge would have to drag the body
    // across 6 units.
    bob.GetTransform().SetPosition(second.GetTransform().Position());
    joint.SetConnectedBody(&second);
    EXPECT_EQ(joint.ConnectedBody(), &second);
    Steps(50);
    EXPECT_LT(Gap(bob.GetTransform(), second.GetTransform()), 0.01f);
}

TEST_F(HingeJointTest, DestroyedConnectedBodyLeavesTheJointUnconnected) {
    RigidBody& pivot = Pivot("pivot", {0, 5, 0});
    SceneObject& bob = Bob(pivot);
    auto& joint = *bob.GetComponent<HingeJoint>();
    Steps(1);
    scene->Destroy(pivot.Object());
    Steps(1);
    // The joint must answer null here, not keep a pointer to the body that is gone.
    EXPECT_EQ(joint.ConnectedBody(), nullptr);
    EXPECT_FALSE(joint.IsConnected());
    Steps(10);
    // Ten steps of free fall are 9.81 * 0.02 * 0.02 * 55, about 0.22 units, which is just enough
    // to get below 4.8.
    EXPECT_LT(bob.GetTransform().Position().y, 4.8f);
}

TEST_F(HingeJointTest, ConnectedAnchorIsInTheConnectedObjectsLocalUnits) {
    RigidBody& pivot = Pivot("pivot", {0, 5, 0});
    pivot.GetTransform().SetLocalScale(glm::vec3(2.0f));
    SceneObject& bob = Bob(pivot, 0.8f);
    auto& joint = *bob.GetComponent<HingeJoint>();
    // The pivot is scaled by 2, so one local unit is two in the world and the anchor lies at (2,
    // 5, 0). Taken as world units it would pull the body to (1, 5, 0).
    joint.SetConnectedAnchor({1, 0, 0});
    bob.GetTransform().SetPosition({2, 5, 0});
    Steps(100);
    EXPECT_LT(glm::length(bob.GetTransform().Position() - glm::vec3(2, 5, 0)), 0.01f);
}

TEST_F(HingeJointTest, SwingDampingSettlesATiltedBody) {
    struct Case {
        float swingDamping;
        bool settles;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.8f, true}}) {
        SCOPED_TRACE(c.swingDamping);
        RigidBody& pivot = Pivot("pivot", {0, 5, 0});
        SceneObject& bob = Bob(pivot, c.swingDamping);
        bob.GetTransform().SetRotation(ZRotation(30));
        float late = 0.0f;
        for (int i = 0; i < 500; ++i) {
            Steps(1);
            // Only the last 100 of the 500 steps count, which gives the damped body eight seconds
            // to settle. The undamped one must still swing past 5 degrees by then.
            if (i >= 400) late = std::max(late, TiltDegrees(bob.GetTransform()));
        }
        EXPECT_EQ(late < 5.0f, c.settles) << "largest tilt in the last two seconds: " << late;
        // Both objects go before the next round, whose pair would otherwise hang in the same
        // place.
        scene->Destroy(pivot.Object());
        scene->Destroy(bob);
    }
}

using HingeJointDeathTest = HingeJointTest;

// The name's DeathTest ending makes gtest run this suite ahead of ordinary ones.
TEST_F(HingeJointDeathTest, ConnectingToABodyOfAnotherWorldStopsAtTheConnection) {
    SKIP_UNLESS_PRECONDITIONS_STOP();
    engine::World other;
    RigidBody& theirs = other.GetScene().CreateObject("theirs").AddComponent<RigidBody>();
    RigidBody& pivot = Pivot("pivot", {0, 5, 0});
    auto& joint = *Bob(pivot).GetComponent<HingeJoint>();
    // The call runs in a child process that is expected to stop, so the joint here keeps its
    // pivot.
    EXPECT_DEATH_IF_SUPPORTED(joint.SetConnectedBody(&theirs), "a hinge connects to a body of its own world");
}
