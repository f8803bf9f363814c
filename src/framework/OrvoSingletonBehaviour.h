#pragma once

#include <string>
#include <typeinfo>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/HeldReferences.h"
#include "engine/assets/ReferenceSlot.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

// Base of the scene singletons. I finds the one active instance of the asker's scene and caches it
// in that scene's world, so two worlds in one process each have their own; with
// IsDontDestroy set, the first instance survives scene loads and any later copy removes its
// whole object on creation.
// What every singleton type shares, so one can tell whether another, of any type, stays.
class OrvoSingletonBase : public engine::Component {
public:
    // Whether the creation hook will remove the whole object as a duplicate of one already kept.
    virtual bool RemovesItsObject() const = 0;
    // Whether it will keep its object's whole tree across scene loads.
    virtual bool KeepsItsTree() const = 0;

protected:
    // A duplicate takes its whole object with it, so no singleton that would stay may share it (a
    // second Parameters on the object of the first, say): the scene is rejected instead.
    void RejectRemovingAKeptOne(engine::FieldVisitor& visitor, const std::string& type) const {
        if (!RemovesItsObject()) return;
        for (const auto& component : Object().Components()) {
            auto* other = dynamic_cast<const OrvoSingletonBase*>(component.get());
            if (other && other != this && !other->RemovesItsObject())
                return visitor.Invalid(type,
                                       "another one is kept already, so this one would remove its object and "
                                       "the " +
                                           engine::ComponentTypeNameOf(typeid(*other)) + " on it");
        }
    }

    // A kept tree outlives the rest of the scene: what it holds must be kept too, or a restart
    // leaves it holding removed objects.
    void RejectHoldingWhatALoadRemoves(engine::FieldVisitor& visitor, const std::string& type) const {
        if (!KeepsItsTree()) return;
        const engine::SceneObject& root = RootOf(Object());
        for (engine::Component* holder : root.GetComponentsInChildren<engine::Component>(true))
            for (const engine::HeldReference& held : engine::RequiredReferencesOf(*holder))
                if (!IsKept(RootOf(*held.target)))
                    return visitor.Invalid(
                        type, "it keeps '" + root.Name() + "' across scene loads, but the " +
                                  engine::ComponentTypeNameOf(typeid(*holder)) + " on '" +
                                  holder->Object().Name() + "' there holds '" + held.target->Name() + "' (" +
                                  held.field + "), which the next load removes");
    }

private:
    static const engine::SceneObject& RootOf(const engine::SceneObject& object) {
        const engine::Transform* root = &object.GetTransform();
        while (root->Parent()) root = root->Parent();
        return root->Object();
    }
    static bool IsKept(const engine::SceneObject& root) {
        for (const OrvoSingletonBase* singleton : root.GetComponentsInChildren<OrvoSingletonBase>(true))
            if (singleton->KeepsItsTree()) return true;
        return false;
    }
};

template <class T>
class OrvoSingletonBehaviour : public OrvoSingletonBase {
public:
    // The instance of the scene, as in `Parameters::I(*this)->_gondolaCapacity` from a component.
    static T* I(const engine::Scene& scene) {
        engine::Ref<T>& cached = scene.GetWorld().template Registry<Cache>().instance;
        if (T* found = cached.Get()) return found;
        cached = scene.FindObjectOfType<T>();
        return cached.Get();
    }
    // The instance of the asker's scene.
    static T* I(const engine::Component& asker) { return I(asker.Object().GetScene()); }

    // For the Reflect of a component that uses the singleton unchecked: a scene or template loaded
    // where none is active is rejected, instead of failing at the first use.
    static void RequireIn(engine::FieldVisitor& visitor, const engine::Component& asker) {
        if (!I(asker))
            visitor.Invalid(engine::ComponentTypeNameOf(typeid(T)), "needs one active in the scene");
    }

    bool IsDontDestroy = true;

    void Awake() override {
        if (!IsDontDestroy) return;
        if (I(*this) != static_cast<T*>(this)) {
            Object().GetScene().Destroy(Object());
            return;
        }
        Object().GetScene().MarkKeepAcrossLoads(Object());
    }
    void Start() override {}

    bool RemovesItsObject() const override {
        return IsDontDestroy && I(*this) != static_cast<const T*>(this);
    }
    bool KeepsItsTree() const override { return IsDontDestroy && I(*this) == static_cast<const T*>(this); }
    // A kept one's object comes again with the next load of the scene file, where that copy finds
    // this one kept and removes its object: what the file points at there would be gone.
    std::optional<engine::ObjectRemoval> RemovesByItself() const override {
        if (!IsDontDestroy) return std::nullopt;
        const std::string type = engine::ComponentTypeNameOf(typeid(T));
        if (RemovesItsObject())
            return engine::ObjectRemoval{&Object(), false, false,
                                         "another " + type + " is kept, so this one removes its object"};
        return engine::ObjectRemoval{&Object(), false, true,
                                     "its copy removes its object when the scene loads again"};
    }

    void Reflect(engine::FieldVisitor& visitor) override {
        visitor.Field("IsDontDestroy", IsDontDestroy);
        if (!visitor.AllFieldsRead()) return;
        RejectRemovingAKeptOne(visitor, engine::ComponentTypeNameOf(typeid(T)));
        RejectHoldingWhatALoadRemoves(visitor, engine::ComponentTypeNameOf(typeid(T)));
    }

private:
    // Not cleared when the instance goes away: the Ref reads as none then and I searches again.
    struct Cache {
        engine::Ref<T> instance;
    };
};
