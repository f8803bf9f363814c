/*
 * Lets code that does not know a reference's type fill it from a scene object and read that object
 * back. RefSlot does this for a single Ref and RefListSlot for a vector of them, converting each
 * entry through a temporary RefSlot so both follow the same rules. Slots hold a reference to the
 * field itself, so the field must outlive its slot.
 */
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::string ComponentTypeNameOf(const std::type_info& type);

// A reference field seen without its type: the loader assigns scene objects to it by id and the
// saver reads back which object it points at.
class ReferenceSlot {
public:
    virtual ~ReferenceSlot() = default;
    virtual std::string TargetKind() const = 0;
    // False when the object does not carry what the field needs.
    virtual bool Assign(SceneObject* target) = 0;
    virtual SceneObject* Current() const = 0;
};

// T decides at compile time what is stored: the object itself, its transform, or its component of
// type T.
template <class T>
class RefSlot final : public ReferenceSlot {
public:
    explicit RefSlot(Ref<T>& ref) : _ref(ref) {}
    std::string TargetKind() const override {
        if constexpr (std::is_same_v<T, SceneObject>)
            return "an object";
        else if constexpr (std::is_same_v<T, Transform>)
            return "a transform";
        else
            return "an object with " + ComponentTypeNameOf(typeid(T));
    }
    // Null clears the reference and counts as success. When the result is false the old reference
    // has already been overwritten.
    bool Assign(SceneObject* target) override {
        if (!target) {
            _ref = nullptr;
            return true;
        }
        if constexpr (std::is_same_v<T, SceneObject>)
            _ref = target;
        else if constexpr (std::is_same_v<T, Transform>)
            _ref = &target->GetTransform();
        else
            _ref = target->GetComponent<T>();
        return static_cast<bool>(_ref);
    }
    // Goes from a transform or component back to the object it belongs to; an empty reference
    // gives nullptr.
    SceneObject* Current() const override {
        if (!_ref) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>)
            return _ref.Get();
        else
            return &_ref->Object();
    }

private:
    Ref<T>& _ref;
};

class ReferenceListSlot {
public:
    virtual ~ReferenceListSlot() = default;
    virtual std::string TargetKind() const = 0;
    virtual void Clear() = 0;
    virtual bool Append(SceneObject* target) = 0;
    virtual std::vector<SceneObject*> Current() const = 0;
};

template <class T>
class RefListSlot final : public ReferenceListSlot {
public:
    explicit RefListSlot(std::vector<Ref<T>>& refs) : _refs(refs) {}
    std::string TargetKind() const override {
        // The empty reference is there only because RefSlot needs one to bind to; TargetKind does
        // not read it.
        Ref<T> probe;
        return RefSlot<T>(probe).TargetKind();
    }
    void Clear() override { _refs.clear(); }
    bool Append(SceneObject* target) override {
        Ref<T> ref;
        // Assign succeeds for null, so the second test is what keeps empty references out of the
        // list.
        if (!RefSlot<T>(ref).Assign(target) || !ref) return false;
        _refs.push_back(ref);
        return true;
    }
    std::vector<SceneObject*> Current() const override {
        std::vector<SceneObject*> objects;
        // An empty reference yields nullptr instead of being skipped, so positions match those in
        // the field.
        for (Ref<T> ref : _refs) objects.push_back(RefSlot<T>(ref).Current());
        return objects;
    }

private:
    std::vector<Ref<T>>& _refs;
};

}  // namespace engine
