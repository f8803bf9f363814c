#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <random>

#include "LaunchOptions.h"
#include "engine/core/Ref.h"
#include "game/PurchaseKind.h"

class Game;
class WelcomeBackView;
namespace engine {
class Button;
class UiSystem;
class World;
}  // namespace engine

// An automatic player that works the screen as a person would: it presses and releases the
// pointer. Every bot taps every second; the buying ones (greedy, saver, eager) also collect the
// earnings while away and press an enabled upgrade button in the upgrade table's order, Expand first,
// then Add, then Merge, each skipping the upgrades it does not want (see BotKind). Taps go to the
// middle of the screen, or with a tap seed to random points of it, so they may land on buttons and
// popups too.
class Bot {
public:
    static constexpr float TapIntervalSeconds = 1.0f;

    // The tap points have their own random sequence, so the game's own draws stay as they were.
    Bot(BotKind kind, Game& game, engine::UiSystem& ui, std::optional<uint64_t> tapSeed = std::nullopt);
    // The scene was reloaded and `next` is its new game; the taps go on as they were.
    void Follow(Game& next);
    // Feeds this frame's pointer input; call after the frame's input was read.
    void BeforeFrame();
    // Screen point of the last tap or press, for a touch overlay; none when the pointer is up.
    std::optional<glm::vec2> PointerDown() const { return _down; }

private:
    // The point found is pressed again while it still reaches the button, and a button no point
    // reaches (laid out off the screen, covered) is looked for again only after a tap interval.
    std::optional<glm::vec2> ReachablePoint(engine::Button& button);
    std::optional<glm::vec2> ButtonPoint(engine::Button& button);
    // Asks the UI about a grid of points over the screen box [low, high] the button is drawn in.
    std::optional<glm::vec2> SearchScreenFor(engine::Button& button, glm::vec2 low, glm::vec2 high);
    engine::Button* ButtonToPress();
    bool Buys() const;
    bool Wants(const Game& game, PurchaseKind kind) const;
    glm::vec2 TapPoint();

    BotKind _kind;
    engine::Ref<Game> _game;  // none after a reload until Follow
    engine::Ref<WelcomeBackView> _welcome;  // the game's scene's, if it has one
    engine::UiSystem& _ui;
    engine::World& _world;  // the game's, its screen and input; a reload keeps it
    std::optional<glm::vec2> _down;
    double _nextTap = 0.0;  // game seconds
    std::optional<std::mt19937_64> _tapRandom;
    engine::Ref<engine::Button> _aimed;
    glm::vec2 _aimPoint{0.0f};
    engine::Ref<engine::Button> _unreachable;
    double _searchAgainAt = 0.0;
};
