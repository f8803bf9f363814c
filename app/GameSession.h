#pragma once

#include "LaunchOptions.h"

// Builds the engine, loads the scene and plays it as the options say. Returns the exit status:
// 0 when the run ended normally, 2 with one line on stderr when something was wrong.
int RunGameSession(const LaunchOptions& options);
