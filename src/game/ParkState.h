#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

class Game;

// What a park is, as one plain value: what the player bought and what it built, read from a live
// game. Guests, riders, the wheel's phase and running effects are left out: they start afresh.
struct ParkState {
    // One upgrade's level, named by its kind's stable lower-case name ("add", "merge", "expand").
    struct UpgradeLevel {
        std::string kind;
        int level = 0;
        bool operator==(const UpgradeLevel&) const = default;
    };
    // What tells one gondola from another. A merged gondola keeps its colour and springs back to
    // its size, so the colour is all that shows; riders are not part of a park.
    struct GondolaState {
        glm::vec4 color{0.0f};  // RGBA, each in [0, 1]
        bool operator==(const GondolaState&) const = default;
    };

    int64_t money = 0;  // dollars
    std::vector<UpgradeLevel> levels;  // one per upgrade kind, in the upgrade table's order
    std::vector<GondolaState> gondolas;  // the active wheel's, in slot order
    int activeField = 0;  // index into the game's fields
    double playedSeconds = 0.0;  // game time since this game started
    std::optional<double> clearedAt;  // game time since the start at which the park was complete; none before

    bool operator==(const ParkState&) const = default;
};

// The park of a started game as it stands now.
ParkState CaptureParkState(const Game& game);
