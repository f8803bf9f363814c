/*
 * Computes a UI element's rect from its parent's rect and keeps the Transform's local position in
 * step with its anchors. Sizes are not cached: Rect walks up the parents on each call. Placement
 * is kept by SyncPlacement, which compares the present anchor reference point with the one stored
 * at the last sync and moves the element by the difference. Methods that read or change placement
 * therefore sync first.
 */
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/SceneObject.h"

namespace engine {

template <class Change>
void RectTransform::ChangeLayout(Change change) {
    // The first sync settles earlier parent changes against the old anchors; the second moves the
    // element by what this change alone does to the reference point.
    SyncPlacement();
    change();
    SyncPlacement();
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    ChangeLayout([&] { _anchorMin = anchor; });
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    ChangeLayout([&] { _anchorMax = anchor; });
}

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    ChangeLayout([&] {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
    });
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    ChangeLayout([&] { _pivot = pivot; });
}

// Needs no sync, since the element's own reference point depends on the parent's rect, the anchors
// and the pivot, not on its own size.
void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    _sizeDelta = sizeDelta;
}

void RectTransform::SetSize(glm::vec2 size) {
    RectTransform* parent = ParentRect();
    glm::vec2 parentSize = parent ? parent->Rect().size : glm::vec2(0.0f);
    // The inverse of the size formula in Rect: with a parent 400 wide and anchors 0 to 1, a width
    // of 300 gives a sizeDelta of -100. Without a parent rect, sizeDelta is the size itself.
    _sizeDelta = size - parentSize * (_anchorMax - _anchorMin);
}

glm::vec2 RectTransform::AnchoredPosition() {
    SyncPlacement();
    return glm::vec2(GetTransform().LocalPosition()) - *_syncedReference;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    SyncPlacement();
    Transform& transform = GetTransform();
    glm::vec3 local = transform.LocalPosition();
    glm::vec2 placed = position + *_syncedReference;
    // Local z is kept, as anchors work in x and y only.
    transform.SetLocalPosition({placed.x, placed.y, local.z});
}

UiRect RectTransform::Rect() const {
    RectTransform* parent = ParentRect();
    glm::vec2 parentSize = parent ? parent->Rect().size : glm::vec2(0.0f);
    glm::vec2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    // A width of 300 with pivot 0.5 runs from -150 to 150, which leaves the pivot at the origin.
    return {-_pivot * size, size};
}

UiRect RectTransform::RectInParentSpace() {
    SyncPlacement();
    UiRect rect = Rect();
    rect.min += glm::vec2(GetTransform().LocalPosition());
    return rect;
}

glm::vec2 RectTransform::AnchorReferencePoint() const {
    RectTransform* parent = ParentRect();
    UiRect parentRect = parent ? parent->Rect() : UiRect{};
    return parentRect.PointAt(glm::mix(_anchorMin, _anchorMax, _pivot));
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() {
    SyncPlacement();
    UiRect rect = Rect();
    glm::vec2 min = rect.min, max = rect.Max();
    const Transform& transform = GetTransform();
    return {transform.TransformPoint({min.x, min.y, 0}), transform.TransformPoint({min.x, max.y, 0}),
            transform.TransformPoint({max.x, max.y, 0}), transform.TransformPoint({max.x, min.y, 0})};
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->Object().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SyncPlacement() {
    Transform& transform = GetTransform();
    glm::vec2 reference = AnchorReferencePoint();
    glm::vec3 local = transform.LocalPosition();
    // A waiting position wins over a shift: it is placed against the present reference point and
    // then cleared, so it applies once.
    if (_pendingAnchoredPosition) {
        glm::vec2 placed = *_pendingAnchoredPosition + reference;
        transform.SetLocalPosition({placed.x, placed.y, local.z});
        _pendingAnchoredPosition.reset();
    } else if (_syncedReference && _syncedParent == transform.Parent() && *_syncedReference != reference) {
        // If the parent grows from 400 to 600 wide about its centre, a right-edge reference moves
        // from 200 to 300. An element at local x 190 goes to 290, and its anchored x stays -10.
        glm::vec2 shift = reference - *_syncedReference;
        transform.SetLocalPosition({local.x + shift.x, local.y + shift.y, local.z});
    }
    // Recorded in all cases, so a first sync or a new parent just sets the base for later shifts.
    _syncedReference = reference;
    _syncedParent = transform.Parent();
}

void RectTransform::Reflect(FieldVisitor& visitor) {
    visitor.Field("anchorMin", _anchorMin);
    visitor.Field("anchorMax", _anchorMax);
    visitor.Field("pivot", _pivot);
    visitor.Field("sizeDelta", _sizeDelta);
    bool placed = _syncedReference.has_value();
    // Read after the visitor has handled the anchors and pivot, so the sync inside
    // AnchoredPosition applies changes to them before the position is visited and written back.
    glm::vec2 anchored = placed ? AnchoredPosition() : _pendingAnchoredPosition.value_or(glm::vec2(0.0f));
    visitor.Field("anchoredPosition", anchored);
    if (placed)
        SetAnchoredPosition(anchored);
    else
        _pendingAnchoredPosition = anchored;
}

}  // namespace engine
