#pragma once

namespace engine {

// Which clock advances a tween: frame time after the components' Update, or the fixed physics
// step, for tweens that move things the physics engine reads.
enum class TweenUpdate { Frame, FixedStep };

}  // namespace engine
