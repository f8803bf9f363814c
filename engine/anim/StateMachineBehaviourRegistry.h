#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

// The state behaviour types a template may name, one table for the process, filled at start-up
// (see StartUp.h) by engine and game code.
class StateMachineBehaviourRegistry {
public:
    static StateMachineBehaviourRegistry& Instance();

    template <class T>
    void Register(const std::string& name) {
        Add(name, typeid(T), [] { return std::make_unique<T>(); });
    }
    // Null for a name nobody registered.
    std::unique_ptr<StateMachineBehaviour> Create(std::string_view name) const;
    // Empty for an unregistered type.
    std::string NameOf(const StateMachineBehaviour& behaviour) const;

private:
    void Add(const std::string& name, std::type_index type,
             std::function<std::unique_ptr<StateMachineBehaviour>()> create);

    struct Entry {
        std::type_index type;
        std::function<std::unique_ptr<StateMachineBehaviour>()> create;
    };
    std::map<std::string, Entry, std::less<>> _byName;
    std::map<std::type_index, std::string> _names;
};

}  // namespace engine
