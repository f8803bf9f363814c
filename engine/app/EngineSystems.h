#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Status.h"

namespace engine {

class Application;
class GlContext;
class World;

struct EngineSystemsSettings {
    // The display to draw on; without one nothing is drawn (headless runs, most tests), though the
    // UI is still laid out and delivers clicks.
    GlContext* display = nullptr;
    // The sound device; without one there is no sound system at all (headless runs, most tests).
    std::unique_ptr<AudioOutput> audio;
};

// Adds the engine systems a game runs on to the world's frame loop, in the order the frame needs
// them. The program, the tests, the benchmarks and the fuzzer all build their worlds with this.
void AddEngineSystems(World& world, EngineSystemsSettings settings = {});
// The same for an application's world, drawing on its display if it opened one. Call after the
// display is opened (or known to be absent). Fails when the display cannot run the engine's shaders.
Status AddEngineSystems(Application& app, std::unique_ptr<AudioOutput> audio = nullptr);

}  // namespace engine
