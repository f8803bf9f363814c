/*
 * Reflect reads the grid's settings and checks them at load: the grid's own count at once, then,
 * when all fields are read, the present children, the template and the scene's total. OnEnable
 * does the work later, clearing the children and placing new copies, with GridPosition turning a
 * copy's number into its cell. As this repeats on each enable, a pointer to a copy must not be
 * kept across one.
 */
#include "field/StackedItems.h"

#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ReferenceSlot.h"
#include "engine/core/Assert.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/OrvoResourceCommon.h"

glm::vec3 StackedItems::GridPosition(int index) const {
    // The counts are divisors below, and a zero would make the integer division undefined.
    FERRIS_ASSERT(xCount > 0 && yCount > 0 && zCount > 0, "a grid with an empty row has no positions");
    // With counts x 3, y 2, z 2, index 7 gives x = 7 % 3 = 1, y = 7 / 6 = 1 and z = (7 / 3) % 2 =
    // 0: the second cell of the first row, one layer up.
    return {interval.x * static_cast<float>(index % xCount),
            interval.y * static_cast<float>(index / (xCount * zCount)),
            interval.z * static_cast<float>((index / xCount) % zCount)};
}

void StackedItems::OnEnable() {
    engine::Transform& transform = GetTransform();
    // Copied first: the copies made below join the same list.
    std::vector<engine::Transform*> old = transform.Children();
    for (engine::Transform* child : old) Object().GetScene().Destroy(child->Object());

    // A zero count is allowed and means an empty grid; the old children are gone by now all the
    // same.
    if (xCount <= 0 || yCount <= 0 || zCount <= 0) return;
    auto prefab = OrvoResourceCommon::Load<engine::SceneObject>(Object().GetScene(), itemTemplate,
                                                                AssetLoadType::Builtin);
    if (!prefab) return;
    const int count = xCount * yCount * zCount;
    // The position comes from i, so a copy that could not be made leaves a gap and the others keep
    // their cells.
    for (int i = 0; i < count; ++i)
        if (engine::SceneObject* copy = prefab.Instantiate(&transform))
            copy->GetTransform().SetLocalPosition(GridPosition(i));
}

void StackedItems::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("itemTemplate", itemTemplate);
    visitor.Field("xCount", xCount, {.min = 0});
    visitor.Field("yCount", yCount, {.min = 0});
    visitor.Field("zCount", zCount, {.min = 0});
    visitor.Field("interval", interval, {.unit = "local units"});
    // CopiesCount multiplies in 64 bits, so 2000 x 2000 x 2000 is reported as 8000000000 here,
    // where the int product in OnEnable would overflow.
    if (CopiesCount() > MaxCopies)
        visitor.Invalid("xCount", "xCount x yCount x zCount makes " + std::to_string(CopiesCount()) +
                                      " copies, more than " + std::to_string(MaxCopies));
    // Checked at load because the copies are made long after, where a missing or broken template
    // would only leave the grid silently empty.
    if (!visitor.AllFieldsRead()) return;
    // The children go when the grid fills: one that does something would vanish under the game.
    for (const engine::Transform* child : GetTransform().Children())
        if (const auto* part = child->Object().GetComponentInChildren<engine::Component>(true))
            visitor.Invalid("itemTemplate", "the grid replaces the children of its object, and '" +
                                                part->Object().Name() + "' under it holds a " +
                                                engine::ComponentTypeNameOf(typeid(*part)));
    if (!itemTemplate.empty()) {
        auto prefab = OrvoResourceCommon::Load<engine::SceneObject>(Object().GetScene(), itemTemplate,
                                                                    AssetLoadType::Builtin);
        // A grid of grids would multiply its copies, or copy itself without end.
        if (prefab && prefab.Source()->Holds(GetWorld(), "StackedItems"))
            visitor.Invalid("itemTemplate", "\"" + itemTemplate + "\" holds a StackedItems grid itself");
        OrvoResourceCommon::RequireIn<engine::SceneObject>(visitor, "itemTemplate", *this, itemTemplate);
    }
    // Grids within the limit can still break it together: two of 6000 copies make 12000. The sum
    // comes after the AllFieldsRead check because it needs the counts of the other grids too.
    int64_t inScene = 0;
    for (const StackedItems* grid : Object().GetScene().FindObjectsOfType<StackedItems>(true))
        inScene += grid->CopiesCount();
    if (inScene > MaxCopies)
        visitor.Invalid("xCount", "the scene's grids make " + std::to_string(inScene) +
                                      " copies together, more than " + std::to_string(MaxCopies));
}
