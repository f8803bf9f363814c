#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldTape.h"

namespace engine {

class Component;

// One build of a template file as it came out: its objects, each after its parent, with their
// placements and their components' fields. A template instantiated again is built from this instead
// of reading and checking its file anew.
struct TemplateRecording {
    struct RecordedComponent {
        std::function<std::unique_ptr<Component>()> create;
        FieldTape fields;
    };
    struct RecordedObject {
        std::string name;
        int parent = -1;  // index into objects; -1 for the object the copy is placed under
        bool active = true;
        glm::vec3 position{0.0f};
        std::optional<glm::quat> rotation;  // none when the file gives none
        glm::vec3 scale{1.0f};
        std::vector<RecordedComponent> components;
    };

    std::vector<RecordedObject> objects;
    // False when the build could not be recorded whole (template instances or overrides inside).
    bool complete = false;
};

}  // namespace engine
