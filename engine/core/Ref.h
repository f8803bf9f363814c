#pragma once

#include <memory>

#include "engine/core/Assert.h"

namespace engine {

class Transform;
std::weak_ptr<void> LifeTokenOf(const Transform& transform);

template <class T>
std::weak_ptr<void> LifeTokenOf(const T& object) {
    return object.LifeToken();
}

// A checked reference to a scene object, a component or a transform: it reads as none once the
// target has been deleted, so holders never touch freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _life = LifeTokenOf(*target);
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return _life.expired() ? nullptr : _target; }
    // Reaching through a Ref requires a live target; Get and the bool test are for ones that may be gone.
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* Live() const {
        T* target = Get();
        FERRIS_ASSERT(target != nullptr, "a Ref to a deleted or missing object was dereferenced");
        return target;
    }

    T* _target = nullptr;
    std::weak_ptr<void> _life;
};

}  // namespace engine
