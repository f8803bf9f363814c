#pragma once

namespace engine {

// Makes the engine's component types known to scene files. Safe to call more than once.
void RegisterEngineComponents();

}  // namespace engine
