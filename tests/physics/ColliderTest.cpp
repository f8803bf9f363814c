/*
 * Checks which colliders make up a rigid body's shape, how they are placed in its frame and when a
 * change to them takes effect. Tests build small object trees, run physics steps and read back the
 * collider descriptions the world holds for a body. Changes to colliders or transforms made
 * between steps are expected in the world after the next step and not before. The last two tests
 * cover both sides of keeping a shape between steps: it must stay as it is while nothing changes,
 * and be described again when anything it is made from does.
 */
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
    // This refers to the list the world holds, so a test that needs an earlier state has to copy
    // it before the next step, as `before` does further down.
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
    // The root's 2 times the cabin's 1.5. Scale is handed on separately, so the size below stays
    // as it was set on the collider.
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
    // When the outer body is made there is no inner one yet, so all three spheres are below it
    // with no other body between. Once the inner body exists it must claim its own sphere and its
    // child's, leaving the outer body with one.
    RigidBody& outerBody = Body(outer);
    RigidBody& innerBody = Body(inner);
    Steps(1);
    EXPECT_EQ(Shape(outerBody).size(), 1u);
    EXPECT_EQ(Shape(innerBody).size(), 2u);
}

TEST_F(ColliderTest, MovingAndScalingAColliderAtRunTimeReshapesTheBodyAtTheNextStep) {
    SceneObject& gondola = Make("gondola");
    // Kinematic, so gravity doesn't move the body and the centre of mass can change through the
    // collider alone. The body also starts with no collider at all and must pick up the one added
    // below.
    RigidBody& body = Body(gondola, {.isKinematic = true});
    SceneObject& weight = Make("weight", &gondola);
    Sphere(weight, {}, 0.5f);
    Steps(1);
    ExpectNear(body.WorldCenterOfMass(), {0, 0, 0});

    weight.GetTransform().SetLocalPosition({0, -3, 0});
    weight.GetTransform().SetLocalScale(glm::vec3(4.0f));
    EXPECT_NEAR(body.WorldCenterOfMass().y, 0.0f, 1e-5f) << "not before the step";
    Steps(1);
    // The sphere is centred on its object, so scaling it by 4 leaves its centre at -3; the scale
    // itself is checked on the next line.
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
    // Two ways to leave are tried at once: the first collider is switched off itself, the second
    // through its object. The body stays valid with an empty shape.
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
    // The address of the list's storage stands for the shape's identity: a rebuilt list would
    // normally sit elsewhere, even with equal contents.
    const ColliderDesc* shape = Shape(body).data();
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        ASSERT_EQ(Shape(body).data(), shape) << "reshaped in step " << i;
    }
    // Without this check a bob that hung still would pass the loop above and prove nothing.
    EXPECT_GT(TiltDegrees(bob.GetTransform()), 1.0f) << "it did swing";
}

// A body's shape is kept between steps while nothing it is made from changes; each of these changes
// must still reach the world at the next step, as a fresh description of the colliders.
TEST_F(ColliderTest, KeptShapeIsDescribedAgainWhenAnythingItIsMadeFromChanges) {
    // The objects form a chain, stand above holder above arm above weight. The body and the sphere
    // are on the holder and the box is on the weight, so changes can be made above the body, on
    // it, between it and a collider, and on the collider.
    struct Rig {
        SceneObject* stand;
        SceneObject* holder;
        SceneObject* arm;
        SceneObject* weight;
        engine::SphereCollider* sphere;
        engine::BoxCollider* box;
    };
    struct Case {
        const char* change;
        void (*apply)(Rig& rig);
    };
    // Each change must alter at least one description. Moving the weight from the arm to the
    // holder, for example, drops the arm's offset of 1 along X and takes the box from (1, -2, 0)
    // to (0, -2, 0) in the holder's frame.
    const Case cases[] = {
        {"the body's object scaled", [](Rig& r) { r.holder->GetTransform().SetLocalScale(glm::vec3(2)); }},
        {"an object above the body scaled",
         [](Rig& r) {
             r.stand->GetTransform().SetLocalScale({1, 3, 1});
         }},
        {"the collider's object moved",
         [](Rig& r) {
             r.weight->GetTransform().SetLocalPosition({0, -4, 0});
         }},
        {"the collider's object turned",
         [](Rig& r) { r.weight->GetTransform().SetLocalRotation(ZRotation(30)); }},
        {"an object between collider and body scaled",
         [](Rig& r) { r.arm->GetTransform().SetLocalScale(glm::vec3(0.5f)); }},
        {"the collider's object moved under another child of the body",
         [](Rig& r) { r.weight->GetTransform().SetParent(&r.holder->GetTransform(), false); }},
        {"the sphere's radius", [](Rig& r) { r.sphere->SetRadius(1.5f); }},
        {"the box's size",
         [](Rig& r) {
             r.box->SetSize({2, 1, 3});
         }},
        {"the box's centre",
         [](Rig& r) {
             r.box->SetCenter({1, 0, 0});
         }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        Rig rig{};
        rig.stand = &Make("stand");
        // Rigs from earlier cases stay in the scene, so each new one is put 20 units further along
        // X, out of their reach.
        rig.stand->GetTransform().SetPosition({x += 20.0f, 0, 0});
        rig.holder = &Make("holder", rig.stand);
        rig.sphere = &Sphere(*rig.holder, {0, 1, 0}, 0.5f);
        rig.arm = &Make("arm", rig.holder);
        rig.arm->GetTransform().SetLocalPosition({1, 0, 0});
        rig.weight = &Make("weight", rig.arm);
        rig.weight->GetTransform().SetLocalPosition({0, -2, 0});
        rig.box = &rig.weight->AddComponent<engine::BoxCollider>();
        RigidBody& body = Kinematic(*rig.holder);
        // The second step runs with nothing changed, so the shape has already been kept once when
        // the change is made.
        Steps(2);
        ASSERT_EQ(Shape(body).size(), 2u);
        const std::vector<ColliderDesc> before = Shape(body);

        c.apply(rig);
        Steps(1);
        SCOPED_TRACE(c.change);
        // The expected values are described afresh from the colliders after the change, so a kept
        // description that missed it would differ. The comparison by index relies on the holder's
        // sphere coming before the box further down the tree.
        const ColliderDesc expected[] = {rig.sphere->Describe(rig.holder->GetTransform()),
                                         rig.box->Describe(rig.holder->GetTransform())};
        ASSERT_EQ(Shape(body).size(), 2u);
        // Records whether anything differs from before the change. A case whose change had no
        // effect would match the fresh descriptions as well and test nothing. For the rotation,
        // the case that turns by 30 degrees gives a dot product of cos 15, about 0.966, clearly
        // below the 0.999 limit.
        bool changed = false;
        for (int i = 0; i < 2; ++i) {
            const ColliderDesc& now = Shape(body)[i];
            ExpectNear(now.position, expected[i].position, 1e-6f);
            ExpectNear(now.scale, expected[i].scale, 1e-6f);
            ExpectNear(now.size, expected[i].size, 1e-6f);
            EXPECT_EQ(now.radius, expected[i].radius);
            EXPECT_NEAR(glm::dot(now.rotation, expected[i].rotation), 1.0f, 1e-6f);
            changed = changed || glm::length(now.position - before[i].position) > 1e-3f ||
                      glm::length(now.scale - before[i].scale) > 1e-3f ||
                      glm::length(now.size - before[i].size) > 1e-3f || now.radius != before[i].radius ||
                      std::abs(glm::dot(now.rotation, before[i].rotation)) < 0.999f;
        }
        EXPECT_TRUE(changed) << "the change must reshape the body";
    }
}
