/*
 * Keeps one process-wide table from names to factories and another from types back to names, so a
 * behaviour can be made from a template's text and its name found again from the instance. Entries
 * are added at start-up; Create and NameOf only read them.
 */
#include "engine/anim/StateMachineBehaviourRegistry.h"

#include "engine/core/Assert.h"
#include "engine/core/StartUp.h"

namespace engine {

StateMachineBehaviourRegistry& StateMachineBehaviourRegistry::Instance() {
    static StateMachineBehaviourRegistry registry;
    return registry;
}

void StateMachineBehaviourRegistry::Add(const std::string& name, std::type_index type,
                                        std::function<std::unique_ptr<StateMachineBehaviour>()> create) {
    if (auto existing = _byName.find(name); existing != _byName.end()) {
        FERRIS_ASSERT(existing->second.type == type, "a state behaviour name is registered for two types");
        return;  // the same type again, or the first of two claims
    }
    FERRIS_ASSERT(!StartUpIsOver(),
                  "state behaviour types are registered at start-up, before the first world");
    _byName.emplace(name, Entry{type, std::move(create)});
    // emplace keeps the first name when one type is added under two, so NameOf gives that one
    // while Create accepts both.
    _names.emplace(type, name);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.create();
}

std::string StateMachineBehaviourRegistry::NameOf(const StateMachineBehaviour& behaviour) const {
    auto it = _names.find(typeid(behaviour));
    return it == _names.end() ? std::string() : it->second;
}

}  // namespace engine
