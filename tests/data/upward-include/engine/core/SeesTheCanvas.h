#pragma once

// The core floor reaching up to the UI: the floor check must refuse this file.
#include "engine/ui/Canvas.h"
