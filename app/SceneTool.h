#pragma once

#include <string>

enum class SceneToolKind { Layout, Colors, BakeNav, Sounds };

// Design-time tools run on a scene file: `Layout` lays out every WheelStand, `Colors` runs every
// GondolaColorSetter (`BakeNav` is RunNavBakeTool's, `Sounds`
// RunSoundRenderTool's). The changed values are written back into the
// file in place, atomically; those of a template instance's objects go into its "overrides".
// Returns the exit status: 0 when saved, 2 with one line on stderr when the scene cannot be used.
int RunSceneTool(SceneToolKind kind, const std::string& scenePath);
