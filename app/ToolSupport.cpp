/*
 * Gives the command-line tools one way to fail and one way to build an engine without a display.
 */
#include "ToolSupport.h"

#include <cstdio>

#include "engine/app/EngineSystems.h"
#include "engine/core/MessageText.h"
#include "game/GameComponents.h"

int FailWithOneLine(const std::string& message) {
    std::fprintf(stderr, "ferris-park: %s\n", engine::EscapeForMessage(message).c_str());
    // Returned so a caller can fail in one statement, as RunProgram does with bad options.
    return 2;
}

std::unique_ptr<engine::Application> MakeToolApplication() {
    RegisterGameComponents();
    engine::ApplicationSettings settings;
    settings.headless = true;
    settings.needsDisplay = false;
    auto app = std::make_unique<engine::Application>(settings);
    engine::AddEngineSystems(app->GetWorld());  // no display
    return app;
}
