/*
 * Checks that a transform's world position, rotation and scale stay right while local values,
 * parents and activity change above or on it. Tests build small parent chains, apply a change and
 * compare the world getters with hand-worked numbers or with a matrix rebuilt from the local
 * values. Where stale results are the concern, the order is to read the world values, make the
 * change and then read again, since a value that was never read could not go stale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/EulerAngles.h"
#include "support/TestWorld.h"

using engine::AngleAxisDegrees;

namespace {
// Compares component by component within 1e-4, which leaves room for float error in rotations. A
// miss is recorded without ending the test, so the later checks still run.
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
    // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about Z to (0, 2, 0),
    // then moved by 10 along X.
    ExpectNear(child.Position(), {10, 2, 0});
    ExpectNear(parent.InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    ExpectNear(child.InverseTransformPoint({10, 2, 0}), {0, 0, 0});
    // Vectors take the scale and the rotation but not the position, so the 10 along X is missing
    // here.
    ExpectNear(child.TransformVector({1, 0, 0}), {0, 2, 0});
    // The inverse turns (0, -3, 0) back by 90 degrees to (-3, 0, 0) and then halves it.
    ExpectNear(parent.InverseTransformVector({0, -3, 0}), {-1.5f, 0, 0});
    ExpectNear(child.LossyScale(), glm::vec3(2));
}

TEST_F(TransformTest, WorldValuesReadBeforeAChangeAboveFollowIt) {
    // One change and what the leaf, which sits one unit ahead of its ancestors, must show
    // afterwards. The lambdas capture nothing, so they convert to the plain function pointer.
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
             // A quarter turn about Y takes +Z to +X, so both the leaf's offset and its forward
             // end at (1, 0, 0).
             root.SetLocalRotation(AngleAxisDegrees(90, {0, 1, 0}));
         },
         {1, 0, 0},
         {1, 0, 0},
         glm::vec3(1)},
        {"middle scaled",
         [](auto&, auto& middle, auto&) {
             // The leaf lies on the Z axis, so a stretch along Y leaves its position alone and
             // shows only in the scale.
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
        // A new chain per case keeps the changes of one case out of the next.
        auto& root = Make("root").GetTransform();
        auto& middle = Make("middle", &root.Object()).GetTransform();
        auto& leaf = Make("leaf", &middle.Object()).GetTransform();
        leaf.SetLocalPosition({0, 0, 1});
        auto& other = Make("other").GetTransform();
        // Under this parent the leaf's (0, 0, 1) doubles to (0, 0, 2) and turns to (-2, 0, 0), the
        // numbers the last case expects.
        other.SetLocalRotation(AngleAxisDegrees(-90, {0, 1, 0}));
        other.SetLocalScale(glm::vec3(2));
        // These reads come before the change on purpose: a result kept from here and not renewed
        // would fail the checks below.
        ExpectNear(leaf.Position(), {0, 0, 1});
        ExpectNear(leaf.Forward(), {0, 0, 1});
        ExpectNear(leaf.LossyScale(), glm::vec3(1));
        ExpectNear(leaf.InverseTransformPoint({1, 2, 3}), {1, 2, 2});
        c.apply(root, middle, other);
        SCOPED_TRACE(c.change);
        ExpectNear(leaf.Forward(), c.forward);
        ExpectNear(leaf.Position(), c.position);
        ExpectNear(leaf.LossyScale(), c.scale);
        // The round trip only closes if both directions were renewed; a fresh matrix paired with
        // an old inverse would miss.
        ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint({1, 2, 3})), {1, 2, 3});
    }
}

// The world matrix worked out afresh from the local values up the chain.
glm::mat4 ChainMatrix(const engine::Transform& transform) {
    // Walking upwards, each ancestor's translate * rotate * scale goes on the left, so a leaf
    // under middle under root gives root * middle * leaf. It uses local values only and therefore
    // neither relies on nor refreshes a kept world value.
    glm::mat4 matrix(1.0f);
    for (const engine::Transform* t = &transform; t; t = t->Parent())
        matrix = glm::translate(glm::mat4(1.0f), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                 glm::scale(glm::mat4(1.0f), t->LocalScale()) * matrix;
    return matrix;
}

// Every world value of the leaf is read before each change, so each change must reach a value that
// was worked out and kept; some changes also read in between, at levels above the leaf.
TEST_F(TransformTest, KeptWorldValuesFollowEveryKindOfChangeAboveOrHere) {
    // No expected values are listed here, as ChainMatrix works them out after the change.
    struct Case {
        const char* change;
        void (*apply)(engine::Transform& root, engine::Transform& middle, engine::Transform& leaf,
                      engine::Transform& other);
    };
    const Case cases[] = {
        {"root moved",
         [](auto& root, auto&, auto&, auto&) {
             root.SetLocalPosition({3, 1, 0});
         }},
        {"root turned and moved in one write",
         [](auto& root, auto&, auto&, auto&) {
             root.SetLocalPositionAndRotation({0, 2, 0}, AngleAxisDegrees(30, {1, 0, 0}));
         }},
        {"middle scaled",
         [](auto&, auto& middle, auto&, auto&) {
             middle.SetLocalScale({1, 3, 2});
         }},
        {"middle moved after the root was read",
         [](auto& root, auto& middle, auto&, auto&) {
             // The root is read and the leaf is not, so the two are at different stages when the
             // middle moves. The leaf must go from (1, 2, 4) to (1, 0, 5).
             root.SetLocalPosition({1, 0, 0});
             (void)root.Position();
             middle.SetLocalPosition({0, 0, 4});
         }},
        {"root moved, the leaf read, the root moved again",
         [](auto& root, auto&, auto& leaf, auto&) {
             // The read in between makes the leaf take up (3, 1, 1). The second move must reach it
             // again and bring it to (-2, 0, 2).
             root.SetLocalPosition({3, 1, 0});
             (void)leaf.Position();
             root.SetLocalPosition({-2, 0, 1});
         }},
        {"root moved after the middle was read",
         [](auto& root, auto& middle, auto&, auto&) {
             middle.SetLocalRotation(AngleAxisDegrees(45, {0, 0, 1}));
             (void)middle.Rotation();
             root.SetLocalScale(glm::vec3(0.5f));
         }},
        {"leaf turned by a world write",
         [](auto&, auto&, auto& leaf, auto&) {
             // A world write has to be turned into a local rotation under the middle's 20 degrees.
             // ChainMatrix then checks that local result.
             leaf.SetRotation(AngleAxisDegrees(90, {0, 1, 0}));
         }},
        {"leaf moved under another parent, keeping its local values",
         [](auto&, auto&, auto& leaf, auto& other) { leaf.SetParent(&other, false); }},
        {"middle moved under another parent, keeping its world placement",
         [](auto&, auto& middle, auto&, auto& other) {
             // Keeping the placement means this step alone would not show in the leaf. Moving the
             // new parent afterwards does, and it proves that the leaf now follows the new chain.
             middle.SetParent(&other, true);
             other.SetLocalPosition({0, -5, 0});
         }},
        {"middle deactivated, the root moved, the middle reactivated",
         [](auto& root, auto& middle, auto&, auto&) {
             middle.Object().SetActive(false);
             // The turn happens while the middle and the leaf are inactive, so it must not be lost
             // by the time they come back.
             root.SetLocalRotation(AngleAxisDegrees(-60, {0, 1, 0}));
             middle.Object().SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        auto& root = Make("root").GetTransform();
        root.SetLocalPosition({1, 2, 3});
        auto& middle = Make("middle", &root.Object()).GetTransform();
        middle.SetLocalRotation(AngleAxisDegrees(20, {0, 0, 1}));
        auto& leaf = Make("leaf", &middle.Object()).GetTransform();
        leaf.SetLocalPosition({0, 0, 1});
        // An uneven scale makes a mix-up of axes visible; Y stays 1 for the check at the end of
        // the loop.
        leaf.SetLocalScale({2, 1, 1});
        auto& other = Make("other").GetTransform();
        other.SetLocalRotation(AngleAxisDegrees(-90, {0, 1, 0}));
        other.SetLocalScale(glm::vec3(2));
        (void)leaf.LocalToWorldMatrix();
        (void)leaf.WorldToLocalMatrix();
        (void)leaf.Rotation();
        (void)leaf.LossyScale();
        const glm::vec3 positionBefore = leaf.Position();

        c.apply(root, middle, leaf, other);
        SCOPED_TRACE(c.change);
        // Taken after the change, from the local values as they now stand.
        const glm::mat4 expected = ChainMatrix(leaf);
        // Column 3 of the matrix holds the translation, and columns 0 to 2 hold the transformed
        // unit axes.
        ExpectNear(leaf.Position(), glm::vec3(expected[3]));
        for (int axis = 0; axis < 3; ++axis)
            ExpectNear(leaf.TransformVector(glm::vec3(axis == 0, axis == 1, axis == 2)),
                       glm::vec3(expected[axis]));
        ExpectNear(leaf.InverseTransformPoint(glm::vec3(expected * glm::vec4(1, 2, 3, 1))), {1, 2, 3});
        // Column 2 still carries the scale along Z, 2 in the case that scales the middle, so it is
        // normalised before being compared with a direction.
        ExpectNear(leaf.Forward(), glm::normalize(glm::vec3(expected[2])));
        const glm::vec3 scale = leaf.LossyScale();
        // Scales multiply per component up the chain: (2, 1, 1) under a middle of (1, 3, 2) gives
        // (2, 3, 2).
        ExpectNear(scale, leaf.LocalScale() * leaf.Parent()->LossyScale());
        // Guards against a case that changes nothing and would pass with stale values. The leaf
        // starts with a Y scale of 1 and a forward of +Z, so the sum is zero unless it moved, was
        // rescaled or turned.
        EXPECT_GT(glm::length(leaf.Position() - positionBefore) + std::abs(scale.y - 1.0f) +
                      std::abs(glm::dot(leaf.Forward(), glm::vec3(0, 0, 1)) - 1.0f),
                  1e-3f)
            << "the change must show in the leaf";
    }
}

TEST_F(TransformTest, LocalStampChangesWithEveryLocalWriteAndParentChangeOnly) {
    auto& parent = Make("parent").GetTransform();
    auto& child = Make("child", &parent.Object()).GetTransform();
    std::uint32_t stamp = child.LocalStamp();
    // Takes over the current stamp on every call, so each check covers only the writes since the
    // one before.
    const auto changed = [&] {
        const bool differs = child.LocalStamp() != stamp;
        stamp = child.LocalStamp();
        return differs;
    };
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalScale(glm::vec3(2));
    (void)child.Position();
    EXPECT_FALSE(changed()) << "changes above and reads leave it";
    child.SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(changed());
    child.SetLocalRotation(AngleAxisDegrees(10, {0, 1, 0}));
    EXPECT_TRUE(changed());
    child.SetLocalScale(glm::vec3(3));
    EXPECT_TRUE(changed());
    // A world write ends up as a local one: under a parent at (1, 0, 0) with scale 2, (4, 4, 4)
    // becomes (1.5, 2, 2).
    child.SetPosition({4, 4, 4});
    EXPECT_TRUE(changed());
    child.SetParent(nullptr);
    EXPECT_TRUE(changed());
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    auto& parent = Make("parent").GetTransform();
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalScale(glm::vec3(2));
    auto& kept = Make("kept").GetTransform();
    kept.SetLocalPosition({1, 1, 1});
    // To stay in place under a parent at 5 with scale 2, the local position becomes (-2, 0.5, 0.5)
    // and the scale one half.
    kept.SetParent(&parent, true);
    ExpectNear(kept.Position(), {1, 1, 1});
    ExpectNear(kept.LocalScale(), glm::vec3(0.5f));

    auto& local = Make("local").GetTransform();
    local.SetLocalPosition({1, 1, 1});
    local.SetParent(&parent, false);
    ExpectNear(local.LocalPosition(), {1, 1, 1});
    // With the local values kept, the parent now applies to them: 5 + 2 * 1 = 7 along X, and 2
    // along Y and Z.
    ExpectNear(local.Position(), {7, 2, 2});
}

TEST_F(TransformTest, ChildrenKeepSiblingOrderAndCyclesAreRefused) {
    auto& parent = Make("parent").GetTransform();
    auto& a = Make("a", &parent.Object()).GetTransform();
    auto& b = Make("b", &parent.Object()).GetTransform();
    EXPECT_EQ(a.SiblingIndex(), 0);
    EXPECT_EQ(b.SiblingIndex(), 1);
    // a is already a child of parent, so accepting this would make a loop that a walk up the
    // parents could never leave. The refused call leaves parent without a parent.
    parent.SetParent(&a);
    EXPECT_EQ(parent.Parent(), nullptr);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto& t = Make("t").GetTransform();
    t.SetLocalPosition({1, 0, 1});
    t.LookAt({1, 0, 5});
    ExpectNear(t.Forward(), {0, 0, 1});
    // From (1, 0, 1) the target lies 4 units along +X. Only the direction counts, and the turn
    // keeps up at +Y.
    t.LookAt({5, 0, 1});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    glm::quat q = engine::QuaternionFromEulerDegrees({90, 90, 0});
    // X turns forward to down, then Y turns down to down: forward ends at -Y.
    ExpectNear(q * glm::vec3(0, 0, 1), {0, -1, 0});
    // X leaves the right axis alone and Y takes it to -Z. With Y applied before X it would end at
    // +Y instead.
    ExpectNear(q * glm::vec3(1, 0, 0), {0, 0, -1});
}
