#pragma once

#include <memory>
#include <string>

#include "engine/app/Application.h"

// What the program's command-line tools share.

// One line on stderr naming what went wrong, its control characters escaped (EscapeForMessage);
// returns the exit status of bad input.
int FailWithOneLine(const std::string& message);

// The engine as a tool working on a scene file needs it: no display, every engine system, the
// game's components registered so scene files load.
std::unique_ptr<engine::Application> MakeToolApplication();
