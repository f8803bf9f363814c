/*
 * Keeps a Ref to the scene's Game and searches again only once that Ref is empty, counting each
 * replacement.
 */
#include "CurrentGame.h"

#include "engine/core/Scene.h"
#include "game/Game.h"

CurrentGame::CurrentGame(engine::Scene& scene) : _scene(scene), _game(scene.FindObjectOfType<Game>()) {}

bool CurrentGame::Follow() {
    if (_game) return false;
    Game* next = _scene.FindObjectOfType<Game>();
    if (!next) return false;
    _game = next;
    ++_restarts;
    return true;
}
