#include <gtest/gtest.h>

#include "physics/PhysicsSceneWorld.h"

using engine::ColliderDesc;
using engine::RigidBody;
using engine::SceneObject;

namespace {
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ColliderTest : public PhysicsSceneWorld {
protected:
    const std::vector<ColliderDesc>& Shape(const RigidBody& body) { return World().Colliders(body.Id()); }
};
}  // namespace

TEST_F(ColliderTest, CollidersOnChildObjectsArePlacedInTheBodysFrameWithEveryScaleOnTheWay) {
    SceneObject& root = Make("root");
    root.GetTransform().SetPosition({10, 0, 0});
    root.GetTransform().SetRotation(ZRotation(90));
    root.GetTransform().SetLocalScale(glm::vec3(2.0f));
    SceneObject& cabin = Make("cabin", &root);
    cabin.GetTransform().SetLocalPosition({0, -1, 0});
    cabin.GetTransform().SetLocalScale(glm::vec3(1.5f));
    auto& box = cabin.AddComponent<engine::BoxCollider>();
    box.SetSize({1, 2, 1});
    box.SetCenter({0, -1, 0});
    RigidBody& body = Body(root);

    ASSERT_EQ(Shape(body).size(), 1u);
    const ColliderDesc& placed = Shape(body)[0];
    EXPECT_EQ(placed.shape, engine::ColliderShape::Box);
    // Local (0, -1) plus 1.5 x (0, -1), then the root's scale 2; rotation stays out of the body frame.
    ExpectNear(placed.position, {0, -5, 0});
    ExpectNear(placed.scale, glm::vec3(3.0f));
    ExpectNear(placed.size, {1, 2, 1});
}

TEST_F(ColliderTest, CollidersBelowAnotherBodyBelongToThatBody) {
    SceneObject& outer = Make("outer");
    Sphere(outer, {}, 1.0f);
    SceneObject& inner = Make("inner", &outer);
    Sphere(inner, {}, 0.25f);
    SceneObject& innerChild = Make("inner child", &inner);
    Sphere(innerChild, {0, -1, 0}, 0.25f);
    RigidBody& outerBody = Body(outer);
    RigidBody& innerBody = Body(inner);
    Steps(1);
    EXPECT_EQ(Shape(outerBody).size(), 1u);
    EXPECT_EQ(Shape(innerBody).size(), 2u);
}

TEST_F(ColliderTest, MovingAndScalingAColliderAtRunTimeReshapesTheBodyAtTheNextStep) {
    SceneObject& gondola = Make("gondola");
    RigidBody& body = Body(gondola, {.isKinematic = true});
    SceneObject& weight = Make("weight", &gondola);
    Sphere(weight, {}, 0.5f);
    Steps(1);
    ExpectNear(body.WorldCenterOfMass(), {0, 0, 0});

    weight.GetTransform().SetLocalPosition({0, -3, 0});
    weight.GetTransform().SetLocalScale(glm::vec3(4.0f));
    EXPECT_NEAR(body.WorldCenterOfMass().y, 0.0f, 1e-5f) << "not before the step";
    Steps(1);
    ExpectNear(body.WorldCenterOfMass(), {0, -3, 0});
    EXPECT_NEAR(Shape(body)[0].scale.x, 4.0f, 1e-5f);
}

TEST_F(ColliderTest, DisabledAndAddedCollidersLeaveAndJoinTheShape) {
    SceneObject& ball = Make("ball");
    RigidBody& body = Body(ball, {.isKinematic = true});
    auto& first = Sphere(ball, {0, 1, 0}, 0.5f);
    Steps(1);
    ASSERT_EQ(Shape(body).size(), 1u);
    SceneObject& extra = Make("extra", &ball);
    Sphere(extra, {0, -1, 0}, 0.5f);
    Steps(1);
    EXPECT_EQ(Shape(body).size(), 2u);
    first.SetEnabled(false);
    extra.SetActive(false);
    Steps(1);
    EXPECT_TRUE(Shape(body).empty());
}

// Rebuilding a shape also rebuilds the body's joints; a body swinging through the world with
// unchanged colliders must keep the very shape it has.
TEST_F(ColliderTest, SwingingBodyWithUnchangedCollidersIsNotReshaped) {
    SceneObject& pivot = Make("pivot");
    pivot.GetTransform().SetPosition({0, 5, 0});
    RigidBody& pivotBody = Kinematic(pivot);
    SceneObject& bob = Bob(pivotBody);
    bob.GetTransform().SetRotation(ZRotation(40));
    Steps(1);
    RigidBody& body = *bob.GetComponent<RigidBody>();
    const ColliderDesc* shape = Shape(body).data();
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        ASSERT_EQ(Shape(body).data(), shape) << "reshaped in step " << i;
    }
    EXPECT_GT(TiltDegrees(bob.GetTransform()), 1.0f) << "it did swing";
}
