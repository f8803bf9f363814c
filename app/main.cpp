/*
 * Reads the command line, then prints help, runs one tool or plays the game, and passes the exit
 * status through EndOfMain.
 */
#include <cstdio>

#include "GameSession.h"
#include "LaunchOptions.h"
#include "NavBakeTool.h"
#include "PagePublish.h"
#include "SoundRenderTool.h"
#include "ToolSupport.h"

namespace {
int RunProgram(int argc, char** argv) {
    const engine::Result<LaunchOptions> options = ParseLaunchOptions(argc, argv);
    if (!options) return FailWithOneLine(options.Error());
    if (!options->help.empty()) {
        std::fputs(options->help.c_str(), stdout);
        return 0;
    }
    if (options->tool == SceneToolKind::BakeNav) return RunNavBakeTool(options->toolScenePath);
    if (options->tool == SceneToolKind::Sounds)
        return RunSoundRenderTool(options->toolScenePath, options->toolOutputDirectory);
    // BakeNav and Sounds have returned by now, so this gets the remaining tools; with no tool
    // named, the game session runs.
    if (options->tool) return RunSceneTool(*options->tool, options->toolScenePath);
    return RunGameSession(*options);
}
}  // namespace

int main(int argc, char** argv) {
    return EndOfMain(RunProgram(argc, argv));
}
