/*
 * Keeps two maps: name to entry, for creating the component a file names, and type to name, for
 * naming a live component. Add fills them, while Find and NameOf only read.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/assets/ReferenceSlot.h"
#include "engine/core/Assert.h"
#include "engine/core/StartUp.h"

namespace engine {

std::string ComponentTypeNameOf(const std::type_info& type) {
    return ComponentRegistry::Instance().NameOf(type);
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(const std::string& name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> create) {
    // This lookup comes before the start-up check, so repeating a known name and type stays
    // harmless even once start-up is over.
    auto existing = _byName.find(name);
    if (existing != _byName.end()) {
        FERRIS_ASSERT(existing->second.type == type, "a component name is registered for two types");
        return;  // the same type again, or the first of two claims
    }
    FERRIS_ASSERT(!StartUpIsOver(), "component types are registered at start-up, before the first world");
    _byName.emplace(name, Entry{name, type, std::move(create)});
    // emplace does not overwrite, so a type registered under a second name is still reported by
    // its first.
    _names.emplace(type, name);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::NameOf(const std::type_info& type) const {
    auto it = _names.find(type);
    // type.name() is implementation-defined and may be mangled, so it suits messages, not lookups
    // with Find.
    return it == _names.end() ? std::string(type.name()) : it->second;
}

}  // namespace engine
