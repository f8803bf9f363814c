#pragma once

#include <string_view>

#include "engine/assets/Resources.h"
#include "framework/AssetLoadType.h"

// The one place that looks up object templates by resource path. T is the component the caller
// wants on the template's root (or engine::SceneObject for the root itself); a missing path or a
// root without T yields an empty prefab.
class OrvoResourceCommon {
public:
    template <class T>
    static engine::Prefab<T> Load(std::string_view path, AssetLoadType /*loadType*/) {
        return engine::Resources::Load<T>(path);
    }
};
