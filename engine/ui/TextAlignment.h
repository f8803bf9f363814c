#pragma once

namespace engine {

// Where a text sits inside its rect, across and down.
enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

}  // namespace engine
