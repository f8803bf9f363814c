#include <cstdio>

#include "GameSession.h"
#include "LaunchOptions.h"
#include "NavBakeTool.h"
#include "SoundRenderTool.h"
#include "ToolSupport.h"

int main(int argc, char** argv) {
    std::string error, help;
    std::optional<LaunchOptions> options = ParseLaunchOptions(argc, argv, error, help);
    if (!options) {
        if (!help.empty()) {
            std::fputs(help.c_str(), stdout);
            return 0;
        }
        return FailWithOneLine(error);
    }
    if (options->tool == SceneToolKind::BakeNav) return RunNavBakeTool(options->toolScenePath);
    if (options->tool == SceneToolKind::Sounds)
        return RunSoundRenderTool(options->toolScenePath, options->toolOutputDirectory);
    if (options->tool) return RunSceneTool(*options->tool, options->toolScenePath);
    return RunGameSession(*options);
}
