#include "field/StackedItems.h"

#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/OrvoResourceCommon.h"

glm::vec3 StackedItems::GridPosition(int index) const {
    return {interval.x * static_cast<float>(index % xCount),
            interval.y * static_cast<float>(index / (xCount * zCount)),
            interval.z * static_cast<float>((index / xCount) % zCount)};
}

void StackedItems::OnEnable() {
    engine::Transform& transform = GetTransform();
    // Copied first: the copies made below join the same list.
    std::vector<engine::Transform*> old = transform.Children();
    for (engine::Transform* child : old) Object().GetScene().Destroy(child->Object());

    if (xCount <= 0 || yCount <= 0 || zCount <= 0) return;
    auto prefab = OrvoResourceCommon::Load<engine::SceneObject>(itemTemplate, AssetLoadType::Builtin);
    if (!prefab) return;
    const int count = xCount * yCount * zCount;
    for (int i = 0; i < count; ++i)
        prefab.Instantiate(&transform)->GetTransform().SetLocalPosition(GridPosition(i));
}

void StackedItems::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("itemTemplate", itemTemplate);
    visitor.Field("xCount", xCount, {.min = 0});
    visitor.Field("yCount", yCount, {.min = 0});
    visitor.Field("zCount", zCount, {.min = 0});
    visitor.Field("interval", interval, {.unit = "local units"});
    // Checked here because the copies are made long after loading, where a missing template would
    // only leave the grid silently empty.
    if (!itemTemplate.empty() &&
        !OrvoResourceCommon::Load<engine::SceneObject>(itemTemplate, AssetLoadType::Builtin))
        visitor.Invalid("itemTemplate", "no template at \"" + itemTemplate + "\"");
    const int64_t copies = int64_t{xCount} * yCount * zCount;
    if (copies > MaxCopies)
        visitor.Invalid("xCount", "xCount x yCount x zCount makes " + std::to_string(copies) +
                                      " copies, more than " + std::to_string(MaxCopies));
}
