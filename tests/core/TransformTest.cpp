#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/EulerAngles.h"
#include "support/TestWorld.h"

using engine::AngleAxisDegrees;

namespace {
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}
class TransformTest : public TestWorld {};
}  // namespace

TEST_F(TransformTest, WorldPlacementFollowsTheParentChain) {
    auto& parent = Make("parent").GetTransform();
    auto& child = Make("child", &parent.Object()).GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(AngleAxisDegrees(90, {0, 0, 1}));
    parent.SetLocalScale(glm::vec3(2));
    child.SetLocalPosition({1, 0, 0});
    ExpectNear(child.Position(), {10, 2, 0});
    ExpectNear(parent.InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    ExpectNear(child.InverseTransformPoint({10, 2, 0}), {0, 0, 0});
    ExpectNear(child.TransformVector({1, 0, 0}), {0, 2, 0});
    ExpectNear(parent.InverseTransformVector({0, -3, 0}), {-1.5f, 0, 0});
    ExpectNear(child.LossyScale(), glm::vec3(2));
}

TEST_F(TransformTest, WorldValuesReadBeforeAChangeAboveFollowIt) {
    struct Case {
        const char* change;
        void (*apply)(engine::Transform& root, engine::Transform& middle, engine::Transform& other);
        glm::vec3 position;
        glm::vec3 forward;
        glm::vec3 scale;
    };
    const Case cases[] = {
        {"root moved",
         [](auto& root, auto&, auto&) {
             root.SetLocalPosition({5, 0, 0});
         },
         {5, 0, 1},
         {0, 0, 1},
         glm::vec3(1)},
        {"root turned",
         [](auto& root, auto&, auto&) {
             root.SetLocalRotation(AngleAxisDegrees(90, {0, 1, 0}));
         },
         {1, 0, 0},
         {1, 0, 0},
         glm::vec3(1)},
        {"middle scaled",
         [](auto&, auto& middle, auto&) {
             middle.SetLocalScale({1, 3, 1});
         },
         {0, 0, 1},
         {0, 0, 1},
         {1, 3, 1}},
        {"middle moved under a turned, scaled parent",
         [](auto&, auto& middle, auto& other) { middle.SetParent(&other, false); },
         {-2, 0, 0},
         {-1, 0, 0},
         glm::vec3(2)},
    };
    for (const Case& c : cases) {
        auto& root = Make("root").GetTransform();
        auto& middle = Make("middle", &root.Object()).GetTransform();
        auto& leaf = Make("leaf", &middle.Object()).GetTransform();
        leaf.SetLocalPosition({0, 0, 1});
        auto& other = Make("other").GetTransform();
        other.SetLocalRotation(AngleAxisDegrees(-90, {0, 1, 0}));
        other.SetLocalScale(glm::vec3(2));
        ExpectNear(leaf.Position(), {0, 0, 1});
        ExpectNear(leaf.Forward(), {0, 0, 1});
        ExpectNear(leaf.LossyScale(), glm::vec3(1));
        ExpectNear(leaf.InverseTransformPoint({1, 2, 3}), {1, 2, 2});
        c.apply(root, middle, other);
        SCOPED_TRACE(c.change);
        ExpectNear(leaf.Forward(), c.forward);
        ExpectNear(leaf.Position(), c.position);
        ExpectNear(leaf.LossyScale(), c.scale);
        ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint({1, 2, 3})), {1, 2, 3});
    }
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    auto& parent = Make("parent").GetTransform();
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalScale(glm::vec3(2));
    auto& kept = Make("kept").GetTransform();
    kept.SetLocalPosition({1, 1, 1});
    kept.SetParent(&parent, true);
    ExpectNear(kept.Position(), {1, 1, 1});
    ExpectNear(kept.LocalScale(), glm::vec3(0.5f));

    auto& local = Make("local").GetTransform();
    local.SetLocalPosition({1, 1, 1});
    local.SetParent(&parent, false);
    ExpectNear(local.LocalPosition(), {1, 1, 1});
    ExpectNear(local.Position(), {7, 2, 2});
}

TEST_F(TransformTest, ChildrenKeepSiblingOrderAndCyclesAreRefused) {
    auto& parent = Make("parent").GetTransform();
    auto& a = Make("a", &parent.Object()).GetTransform();
    auto& b = Make("b", &parent.Object()).GetTransform();
    EXPECT_EQ(a.SiblingIndex(), 0);
    EXPECT_EQ(b.SiblingIndex(), 1);
    parent.SetParent(&a);
    EXPECT_EQ(parent.Parent(), nullptr);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto& t = Make("t").GetTransform();
    t.SetLocalPosition({1, 0, 1});
    t.LookAt({1, 0, 5});
    ExpectNear(t.Forward(), {0, 0, 1});
    t.LookAt({5, 0, 1});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    glm::quat q = engine::QuaternionFromEulerDegrees({90, 90, 0});
    // X turns forward to down, then Y turns down to down: forward ends at -Y.
    ExpectNear(q * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectNear(q * glm::vec3(1, 0, 0), {0, 0, -1});
}
