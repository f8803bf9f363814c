#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "LaunchOptions.h"

class Game;
namespace engine {
class Button;
class UiSystem;
}  // namespace engine

// An automatic player that works the screen as a person would: it presses and releases the
// pointer. The tapper taps every second; the greedy bot also presses whatever upgrade button is
// enabled, Expand first, then Add, then Merge.
class Bot {
public:
    static constexpr float TapIntervalSeconds = 1.0f;

    Bot(BotKind kind, Game& game, engine::UiSystem& ui) : _kind(kind), _game(game), _ui(ui) {}
    // Feeds this frame's pointer input; call after the frame's input was read.
    void BeforeFrame();
    // Screen point of the last tap or press, for a touch overlay; none when the pointer is up.
    std::optional<glm::vec2> PointerDown() const { return _down; }

private:
    std::optional<glm::vec2> ButtonPoint(engine::Button& button);
    std::optional<glm::vec2> SearchScreenFor(engine::Button& button);
    engine::Button* ButtonToPress();

    BotKind _kind;
    Game& _game;
    engine::UiSystem& _ui;
    std::optional<glm::vec2> _down;
    float _nextTap = 0.0f;
};
