#pragma once

#include <string>
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/AssetLoadType.h"

// The one place that looks up object templates by resource path, in the resources of the scene's
// world. T is the component the caller wants on the template's root (or engine::SceneObject for the
// root itself); a missing path or a root without T yields an empty prefab.
class OrvoResourceCommon {
public:
    template <class T>
    static engine::Prefab<T> Load(const engine::Scene& scene, std::string_view path,
                                  AssetLoadType /*loadType*/) {
        return engine::Resources::Load<T>(scene.GetWorld(), path);
    }

    // For the Reflect of a component that copies a template while the game plays: a template that is
    // missing, lacks T at its root or would not build in the owner's scene is a load error of the
    // owner's field, instead of a fault at the first copy. Checked in the loader's last pass only,
    // as the build is tried in the scene as it stands then.
    template <class T>
    static void RequireIn(engine::FieldVisitor& visitor, std::string_view field,
                          const engine::Component& owner, std::string_view path) {
        if (!visitor.AllFieldsRead()) return;
        const std::string quoted = "\"" + std::string(path) + "\"";
        engine::Prefab<T> prefab;
        try {
            prefab = Load<T>(owner.Object().GetScene(), path, AssetLoadType::Builtin);
        } catch (const engine::LoadError& error) {
            return visitor.Invalid(field, "the template " + quoted + " does not load: " + error.what());
        }
        if (!prefab) {
            std::string needs;
            if constexpr (!std::is_same_v<T, engine::SceneObject>)
                needs = " with a " + engine::ComponentTypeNameOf(typeid(T)) + " at its root";
            return visitor.Invalid(field, "no template at " + quoted + needs);
        }
        if (const engine::Status built = prefab.Source()->CheckBuild(owner.Object().GetScene()); !built)
            visitor.Invalid(field, "the template " + quoted + " does not build: " + built.Error());
    }
};
