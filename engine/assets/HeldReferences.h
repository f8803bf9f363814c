#pragma once

#include <string>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// A reference field of a component and the object it points at.
struct HeldReference {
    std::string field;  // as a load error names it: "_spawnPoint", "_levels[2] / _camera"
    SceneObject* target;
};

// Every object a component's required reference fields point at now, nested fields included. Those
// are the ones the game uses unchecked; an optional one is read as none when its target has gone,
// as when the file leaves it out.
std::vector<HeldReference> RequiredReferencesOf(Component& component);

}  // namespace engine
