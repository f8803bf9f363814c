#pragma once

#include <string_view>

#include "game/PurchaseKind.h"

class Game;
class Parameters;

// How a purchase shows on a run chart.
enum class ChartMarkShape { Circle, Square, Triangle };

// One kind of upgrade, a row of the upgrade table: its rule, its price and the entries that show it
// to the player and to the tools. Everything that treats the upgrades alike reads it from here.
struct Upgrade {
    PurchaseKind kind;
    std::string_view name;  // stable and lower-case: traces, reports, saves
    std::string_view label;  // as a player reads it: "Add"

    // Price at level L: pricePerLevel x L + basePrice in 32 bits, held at the top of int.
    int basePrice;
    int pricePerLevel;

    // The rule. The upgrade can go no further ("MAX" under its button).
    bool (*isMaxLevel)(const Game& game);
    // Below the maximum, the upgrade can be done now, money aside.
    bool (*isPossible)(const Game& game);
    // The upgrade itself, done before the price is paid and the level raised.
    void (*apply)(Game& game);

    // ControlButtonsView's fields in the scene: the button and its price label.
    std::string_view buttonField;
    std::string_view priceTextField;

    // GameSounds' field naming the sound of a purchase, and the recipe it names unless the scene says
    // otherwise; an optional second sound follows after a delay (the merged gondolas landing).
    std::string_view soundField;
    std::string_view sound;
    std::string_view laterSoundField;
    std::string_view laterSound;
    float (*laterSoundDelay)(const Parameters& parameters);  // seconds

    // The run chart's mark.
    std::string_view chartColor;  // an SVG colour
    ChartMarkShape chartShape;

    // The greedy bot presses the enabled button of the lowest rank.
    int greedyRank;
};
