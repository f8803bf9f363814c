#pragma once

#include <string>

namespace engine {

class SceneObject;

// What a component removes of the scene by itself while it plays (an effect its object when done, a
// grid the children it replaces), so the loader can check that no required reference field of a
// component elsewhere points into it: such a holder would reach a removed object.
struct ObjectRemoval {
    const SceneObject* object = nullptr;
    bool childrenOnly = false;  // the object stays; everything under it goes
    // Not now but when the scene loads again, to the object's copy from the file (a singleton
    // kept across loads, whose copy finds it kept): what goes at that moment too may hold it.
    bool atNextLoad = false;
    std::string reason;  // why, for the load error: "an effect removes its object when done"

    // Whether the removal takes this object.
    bool Takes(const SceneObject& candidate) const;
};

}  // namespace engine
