#pragma once

#include <string>
#include <type_traits>

#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/assets/ComponentRegistry.h"

// A test's own types join the registries at start-up, before the first world, as the game's do
// (StartUpTypes.cpp registers those): `const bool RouteRegistered = RegisterAtStartUp<Route>("Route");`
// at namespace scope.
template <class T>
bool RegisterAtStartUp(const std::string& name) {
    if constexpr (std::is_base_of_v<engine::StateMachineBehaviour, T>)
        engine::StateMachineBehaviourRegistry::Instance().Register<T>(name);
    else
        engine::ComponentRegistry::Instance().Register<T>(name);
    return true;
}
