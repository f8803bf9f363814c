#pragma once

namespace engine {
class Application;
}
class Game;

// Lets the page reach the running game: in the browser it reads the game's status (PageStatus.h)
// and hands over the safe-area insets from JavaScript; on the desktop there is no page. The two
// sides are PagePublish.desktop.cpp and PagePublish.web.cpp; CMake picks one.
void PublishToPage(engine::Application& app, Game* game);
