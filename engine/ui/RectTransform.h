#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Places a UI element in its parent's rectangle. The anchors are fractions of the parent rect
// (0,0 bottom-left, 1,1 top-right); the element's size is the anchor box's size plus sizeDelta;
// the pivot is the point of the element, in fractions of its own rect, that sits at the
// Transform's local position and about which it scales and rotates.
//
// The Transform's local x/y is the truth for placement, so position tweens move UI elements.
// anchoredPosition is read from and written to it relative to the anchor reference point (the
// anchor box's point at the pivot's fractions). When the parent rect or the anchors change, the
// element follows its anchors: its local position shifts so that anchoredPosition stays.
class RectTransform : public Component {
public:
    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    void SetPivot(glm::vec2 pivot);
    void SetSizeDelta(glm::vec2 sizeDelta);
    // Sets sizeDelta so that the rect gets this size under the current anchors and parent.
    void SetSize(glm::vec2 size);

    glm::vec2 AnchoredPosition();
    void SetAnchoredPosition(glm::vec2 position);

    // The element's rect in its own local space: the origin is the pivot. Canvas units.
    UiRect Rect() const;
    // The same rect in the parent's local space, placed at the Transform's local position
    // (ignoring the element's own rotation and scale).
    UiRect RectInParentSpace();
    // Where anchoredPosition (0,0) puts the pivot, in the parent's local space.
    glm::vec2 AnchorReferencePoint() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<glm::vec3, 4> WorldCorners();

    // The RectTransform on the parent object, or none at the root of a UI tree.
    RectTransform* ParentRect() const;

    // Brings the local position in line with anchor or parent changes since the last call. Every
    // accessor that depends on placement calls it, and so do enabling, a canvas resize and the UI
    // system once per frame for everything on screen.
    void SyncPlacement();

    void OnEnable() override { SyncPlacement(); }
    void Reflect(FieldVisitor& visitor) override;

private:
    template <class Change>
    void ChangeLayout(Change change);

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    // A placement read from a file waits here until the element is first synced, because the
    // parent's rect is not known while the file is being read.
    std::optional<glm::vec2> _pendingAnchoredPosition;
    // Anchor reference point and parent at the last sync; a change of parent re-bases without
    // moving, since reparenting already decided where the element is.
    std::optional<glm::vec2> _syncedReference;
    Ref<Transform> _syncedParent;
};

}  // namespace engine
