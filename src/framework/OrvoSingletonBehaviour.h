#pragma once

#include <typeinfo>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ReferenceSlot.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

// Base of the scene singletons. I finds the one active instance and caches it; with
// IsDontDestroy set, the first instance survives scene loads and any later copy removes its
// whole object on creation.
template <class T>
class OrvoSingletonBehaviour : public engine::Component {
public:
    static T* I() {
        if (T* cached = s_instance.Get()) return cached;
        s_instance = engine::Scene::FindObjectOfTypeInLoadedScenes<T>();
        return s_instance.Get();
    }

    // For the Reflect of a component that uses the singleton unchecked: a scene or template loaded
    // where none is active is rejected, instead of failing at the first use.
    static void RequireIn(engine::FieldVisitor& visitor) {
        if (!I()) visitor.Invalid(engine::ComponentTypeNameOf(typeid(T)), "needs one active in the scene");
    }

    bool IsDontDestroy = true;

    void Awake() override {
        if (!IsDontDestroy) return;
        if (I() != static_cast<T*>(this)) {
            Object().GetScene().Destroy(Object());
            return;
        }
        Object().GetScene().MarkKeepAcrossLoads(Object());
    }
    void Start() override {}

    void Reflect(engine::FieldVisitor& visitor) override { visitor.Field("IsDontDestroy", IsDontDestroy); }

private:
    // Not cleared when the instance goes away: the Ref reads as none then and I searches again.
    static inline engine::Ref<T> s_instance;
};
