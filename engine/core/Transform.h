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
// A change touches only the transform changed: it bumps that transform's change stamps and the
// scene's transform epoch. A world value is checked against the stamps up the parent chain when
// it is read, at most once per epoch, so a pose written every step costs nothing below it until
// something there is read.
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

    // Sets the stale bits that changes here or above since the last check call for.
    void Check() const;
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
    // Bumped by every change of the local values or the parent; the orientation stamp only by
    // those that turn or scale (a move changes the matrix alone).
    std::uint32_t _localStamp = 0;
    std::uint32_t _localOrientationStamp = 0;
    // Shared by the scene's transforms: bumped by any change, so a check made since the last change
    // anywhere still holds. It is the scene's; a transform never outlives its scene.
    std::uint64_t& _epoch;
    // Bumped whenever a check finds the world matrix (or orientation) out of date, so children see
    // that something above them changed by comparing with what they saw.
    mutable std::uint32_t _worldStamp = 0;
    mutable std::uint32_t _worldOrientationStamp = 0;
    // What the last check saw of this transform's and its parent's stamps.
    mutable std::uint32_t _seenLocalStamp = 0;
    mutable std::uint32_t _seenLocalOrientationStamp = 0;
    mutable std::uint32_t _seenParentStamp = 0;
    mutable std::uint32_t _seenParentOrientationStamp = 0;
    mutable std::uint64_t _checkedAt = 0;  // epoch of the last check
    // World values, each valid while its stale bit is clear after a check.
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _lossyScale{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable std::uint8_t _stale = AllStale;
    mutable bool _worldToLocalValid = false;  // only while the matrix is not stale
};

}  // namespace engine
