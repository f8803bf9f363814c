#pragma once

#include "engine/core/InputEvent.h"

namespace engine {

// A frame system that also implements this sees every input event before Input does (developer
// overlays that draw over the game). Returning true keeps the event from the game.
class InputFilter {
public:
    virtual ~InputFilter() = default;
    virtual bool Filter(const InputEvent& event) = 0;
};

}  // namespace engine
