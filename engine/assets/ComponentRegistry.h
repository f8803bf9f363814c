#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

// The component types a scene file may name, one table for the process. Registration is explicit
// (engine and game each list theirs once) because static self-registration is dropped by the
// linker in static libraries, and happens at start-up (see StartUp.h): the table is read only once
// a world exists.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        std::function<std::unique_ptr<Component>()> create;
    };

    static ComponentRegistry& Instance();

    template <class T>
    void Register(const std::string& name) {
        Add(name, typeid(T), [] { return std::make_unique<T>(); });
    }
    void Add(const std::string& name, std::type_index type,
             std::function<std::unique_ptr<Component>()> create);

    const Entry* Find(std::string_view name) const;
    // The registered name of a component's dynamic type, or a readable fallback.
    std::string NameOf(const std::type_info& type) const;
    std::string NameOf(const Component& component) const { return NameOf(typeid(component)); }

    // Whether components registered under name are a T (or derived from it).
    template <class T>
    bool IsA(std::string_view name) const {
        const Entry* entry = Find(name);
        if (!entry) return false;
        std::unique_ptr<Component> probe = entry->create();
        return dynamic_cast<T*>(probe.get()) != nullptr;
    }

private:
    std::map<std::string, Entry, std::less<>> _byName;
    std::map<std::type_index, std::string> _names;
};

}  // namespace engine
