#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class SceneObject;

// Placement of a scene object in the tree. Rotation is a quaternion; Euler angles appear only in
// files. World values (matrix, rotation, scale) are derived from the parent chain and cached until
// something here or above changes.
//
// A change marks the world values of the transform and of everything below it stale, stopping at
// transforms already marked (everything below a stale transform is stale too) and skipping the
// children of one that knows them all marked; a read works out only what is marked, from the
// parent down. A pose written every step marks its subtree once
// until something there is read, and a read of an unchanged transform is a check of its marks.
class Transform {
public:
    explicit Transform(SceneObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return _owner; }

    glm::vec3 LocalPosition() const { return _localPosition; }
    glm::quat LocalRotation() const { return _localRotation; }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(glm::vec3 position);
    void SetLocalRotation(glm::quat rotation);
    void SetLocalScale(glm::vec3 scale);
    void SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Scale as seen from the world, ignoring skew from rotated non-uniform parents.
    glm::vec3 LossyScale() const;
    void SetPosition(glm::vec3 worldPosition);
    void SetRotation(glm::quat worldRotation);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    // Turns the transform so that its forward axis points along the world direction.
    void SetForward(glm::vec3 worldDirection, glm::vec3 up = {0, 1, 0});
    void LookAt(glm::vec3 worldTarget, glm::vec3 up = {0, 1, 0});

    const glm::mat4& LocalToWorldMatrix() const;
    // Worked out when first asked for after a change, then kept: many points go through one parent.
    const glm::mat4& WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    // Vectors take rotation and scale into account, not position.
    glm::vec3 TransformVector(glm::vec3 localVector) const;
    glm::vec3 InverseTransformVector(glm::vec3 worldVector) const;
    glm::vec3 TransformDirection(glm::vec3 localDirection) const { return Rotation() * localDirection; }

    Transform* Parent() const { return _parent; }
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* Child(int index) const { return _children.at(index); }
    int SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    // Keeps the world placement when worldPositionStays is true, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Changes whenever the local position, rotation or scale or the parent changes; what depends on
    // those alone (a collider's placement in its body) can be kept while it stays the same.
    std::uint32_t LocalStamp() const { return _localStamp; }

private:
    // What of the cached world values a change here or above has made stale. A move changes the
    // matrix only; a turn, a new scale or a new parent changes the rotation and scale too.
    static constexpr std::uint8_t MatrixStale = 1;
    static constexpr std::uint8_t OrientationStale = 2;  // rotation and lossy scale
    static constexpr std::uint8_t AllStale = MatrixStale | OrientationStale;

    // Marks `what` stale here and below, down to the transforms that have it marked already.
    void MarkStale(std::uint8_t what);
    // Clears `what` here once worked out; the parent no longer knows all its children stale.
    void NoteRefreshed(std::uint8_t what) const;
    void RefreshMatrix() const;
    void RefreshOrientation() const;
    void NoteChange(bool orientation);
    void Detach();

    SceneObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    // Bumped by every change of the local values or the parent.
    std::uint32_t _localStamp = 0;
    // World values, each valid while its stale bit is clear.
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _lossyScale{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable std::uint8_t _stale = AllStale;
    // What every child has marked stale, so marking this transform need not visit them.
    mutable std::uint8_t _childrenStale = 0;
    mutable bool _worldToLocalValid = false;  // only while the matrix is not stale
};

}  // namespace engine
