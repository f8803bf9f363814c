#pragma once

namespace engine {
class Application;
}

// Adds the engine systems the game runs on, in the order the frame needs them. Call after the
// display is opened (or known to be absent): drawing systems join only when there is one.
void AddEngineSystems(engine::Application& app);
