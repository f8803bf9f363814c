/*
 * Maps names to factories and registered types back to names, in one registry built on first use.
 */
#include "engine/anim/StateMachineBehaviourRegistry.h"

namespace engine {

StateMachineBehaviourRegistry& StateMachineBehaviourRegistry::Instance() {
    static StateMachineBehaviourRegistry registry;
    return registry;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.create();
}

std::string StateMachineBehaviourRegistry::NameOf(const StateMachineBehaviour& behaviour) const {
    // The base class is polymorphic, so typeid yields the derived type, which Register used as
    // key.
    auto it = _names.find(typeid(behaviour));
    return it == _names.end() ? std::string() : it->second;
}

}  // namespace engine
