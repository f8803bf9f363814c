#pragma once

namespace engine {

// A tween starts running and ends exactly once, either completed (it reached or was sent to its
// end value and fired OnComplete) or killed (stopped where it stood, or its object was gone).
enum class TweenState { Running, Completed, Killed };

}  // namespace engine
