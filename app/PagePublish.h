#pragma once

namespace engine {
class Application;
}
class Game;

// Lets the page reach the running game: in the browser it reads the game's status (PageStatus.h)
// and hands over the safe-area insets from JavaScript; on the desktop there is no page. The two
// sides are PagePublish.desktop.cpp and PagePublish.web.cpp; CMake picks one.
void PublishToPage(engine::Application& app, Game* game);
// The program's exit status as main returns it. In the browser the runtime outlives main (frames
// follow from the page), so a run that fails before its first frame ends the program here, and the
// page hears of it as it does of a run that ends later.
int EndOfMain(int status);
