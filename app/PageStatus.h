#pragma once

#include <nlohmann/json.hpp>

class Game;
namespace engine {
class Scene;
}

// What a page (and its tests) can read of a running game: the game clock, the money, the Add
// button's price label and where the money and Add are drawn (in drawable pixels, y down), the
// gondolas of the active wheel and the stage in the store.
nlohmann::json PageStatus(const engine::Scene& scene, Game* game);
