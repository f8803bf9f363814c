#pragma once

// Makes the game's component types (and the engine's) known to scene files.
void RegisterGameComponents();
