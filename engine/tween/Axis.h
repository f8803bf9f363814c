#pragma once

namespace engine {

enum class Axis { X, Y, Z };

}  // namespace engine
