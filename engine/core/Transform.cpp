/*
 * Local setters store through Assign and, on a real change, NoteChange bumps the stamp and sends
 * stale bits down the children. World reads climb the other way: a stale value asks the parent for
 * its own first, combines it with the local one and clears its bit. World-space setters convert
 * into the parent's space and end in the local setters. Reparenting reads the world placement
 * before it touches any link.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform::Transform(SceneObject& owner) : _owner(owner) {}

std::weak_ptr<void> LifeTokenOf(const Transform& transform) {
    return transform.Object().LifeToken();
}

namespace {
// Writing a value equal to the bit leaves everything worked out from it as it is.
template <class T>
bool Assign(T& stored, const T& value) {
    // Compared by bytes, so 0 and -0 count as different and a NaN equals the same NaN.
    if (std::memcmp(&stored, &value, sizeof(T)) == 0) return false;
    stored = value;
    return true;
}
}  // namespace

void Transform::SetLocalPosition(glm::vec3 position) {
    if (Assign(_localPosition, position)) NoteChange(false);
}

void Transform::SetLocalRotation(glm::quat rotation) {
    if (Assign(_localRotation, glm::normalize(rotation))) NoteChange(true);
}

void Transform::SetLocalScale(glm::vec3 scale) {
    if (Assign(_localScale, scale)) NoteChange(true);
}

void Transform::SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    // Both are stored before the test, since a direct || would skip the second write. A pure move
    // leaves the cached rotation and scale valid.
    const bool moved = Assign(_localPosition, position);
    const bool turned = Assign(_localRotation, glm::normalize(rotation));
    if (moved || turned) NoteChange(turned);
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

glm::quat Transform::Rotation() const {
    if (_stale & OrientationStale) RefreshOrientation();
    return _rotation;
}

glm::vec3 Transform::LossyScale() const {
    if (_stale & OrientationStale) RefreshOrientation();
    return _lossyScale;
}

void Transform::SetPosition(glm::vec3 worldPosition) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(glm::quat worldRotation) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * worldRotation : worldRotation);
}

void Transform::SetForward(glm::vec3 worldDirection, glm::vec3 up) {
    // Squared length: a direction shorter than 1e-6 keeps the present rotation, as when LookAt is
    // given the transform's own position.
    if (glm::dot(worldDirection, worldDirection) < 1e-12f) return;
    glm::vec3 forward = glm::normalize(worldDirection);
    // quatLookAtLH makes +Z look along the direction, matching Forward().
    if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(forward, up));
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 up) {
    SetForward(worldTarget - Position(), up);
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_stale & MatrixStale) RefreshMatrix();
    return _localToWorld;
}

void Transform::NoteChange(bool orientation) {
    ++_localStamp;
    // A turn or a new scale moves the matrix too.
    MarkStale(orientation ? AllStale : MatrixStale);
}

void Transform::MarkStale(std::uint8_t what) {
    // Stopping here relies on nothing being fresh below a stale transform. With AllStale asked for
    // and only the matrix marked, the walk goes on.
    if ((_stale & what) == what) return;
    _stale |= what;
    // Reached when this transform was read but no child has been since, so the children still
    // carry the earlier marks.
    if ((_childrenStale & what) == what) return;
    for (Transform* child : _children) child->MarkStale(what);
    _childrenStale |= what;
}

void Transform::NoteRefreshed(std::uint8_t what) const {
    _stale &= ~what;
    if (_parent) _parent->_childrenStale &= ~what;
}

void Transform::RefreshMatrix() const {
    // Translation * rotation * scale, put together directly rather than as three 4x4 products.
    const glm::mat3 rotation = glm::mat3_cast(_localRotation);
    glm::mat4 local(1.0f);
    for (int axis = 0; axis < 3; ++axis) local[axis] = glm::vec4(rotation[axis] * _localScale[axis], 0.0f);
    local[3] = glm::vec4(_localPosition, 1.0f);
    if (_parent) {
        // Refreshes the chain above first, so this never becomes fresh under a stale parent, which
        // MarkStale relies on.
        _localToWorld = _parent->LocalToWorldMatrix() * local;
    } else {
        _localToWorld = local;
    }
    _worldToLocalValid = false;
    NoteRefreshed(MatrixStale);
}

void Transform::RefreshOrientation() const {
    if (_parent) {
        // Rotation() must run before the next line: it also brings the parent's _lossyScale up to
        // date, which is then read directly.
        _rotation = glm::normalize(_parent->Rotation() * _localRotation);
        _lossyScale = _parent->_lossyScale * _localScale;
    } else {
        _rotation = _localRotation;
        _lossyScale = _localScale;
    }
    NoteRefreshed(OrientationStale);
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    // Called for its effect: a stale matrix is rebuilt, which clears _worldToLocalValid before it
    // is tested.
    LocalToWorldMatrix();
    if (!_worldToLocalValid) {
        _worldToLocal = glm::inverse(_localToWorld);
        _worldToLocalValid = true;
    }
    return _worldToLocal;
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::TransformVector(glm::vec3 localVector) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localVector, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 worldVector) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(worldVector, 0.0f));
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

// A transform counts as its own child here, so SetParent also refuses to parent one to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    FERRIS_ASSERT(!parent || &parent->_owner.GetScene() == &_owner.GetScene(),
                  "a transform's parent is in its own scene");
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    bool wasActive = _owner.IsActiveInHierarchy();
    glm::vec3 position = Position();
    glm::quat rotation = Rotation();
    glm::vec3 scale = LossyScale();
    Detach();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        // The new child may be fresh, so the parent can't claim all its children stale.
        parent->_childrenStale = 0;
    }
    if (worldPositionStays) {
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Written without marking anything, as NoteChange below covers it. World scale 6 under a
        // parent of 2 gives 3.
        _localScale = scale / parentScale;
        SetRotation(rotation);
        SetPosition(position);
    }
    // Needed even after the setters, which stay silent when the local values come out the same
    // under the new parent.
    NoteChange(true);
    _owner.OnHierarchyActivityMayHaveChanged(wasActive);
}

void Transform::Detach() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    // The parent's _childrenStale can stay: what held for all its children holds for the rest.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

}  // namespace engine
