#pragma once

namespace engine {
class Application;
}

// Adds the engine systems a scene needs to the application, in frame order. Without a display
// the UI is still laid out and clicked, but nothing is drawn.
void AddEngineSystems(engine::Application& app);
