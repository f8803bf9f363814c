#pragma once

#include "engine/core/Ref.h"

class Game;
namespace engine {
class Scene;
}

// The scene's Game, followed across restarts. A restart (key R, a restart popup, the tuning panel's
// Revert) reloads the scene at the end of a frame: the Game the run was watching is destroyed there
// and the reloaded scene brings a new one, awake but not yet started. Whatever watches the game holds
// this instead of the Game itself and looks again after every frame.
class CurrentGame {
public:
    explicit CurrentGame(engine::Scene& scene);

    // None while the scene has no Game (a reload that lost it, or a scene without one).
    Game* Get() const { return _game.Get(); }
    // After a frame: true when the Game watched so far is gone and another one took its place.
    bool Follow();
    int Restarts() const { return _restarts; }

private:
    engine::Scene& _scene;
    engine::Ref<Game> _game;
    int _restarts = 0;
};
