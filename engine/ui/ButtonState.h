#pragma once

namespace engine {

// The look a button shows: pressed while the pointer that pressed it is held over it.
enum class ButtonState { Normal, Pressed, Disabled };

}  // namespace engine
