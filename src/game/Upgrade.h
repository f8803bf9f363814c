#pragma once

#include <optional>
#include <string>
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

    // ControlButtonsView's fields in the scene: the button and its price label, and the optional
    // badge on the button and hint by it.
    std::string_view buttonField;
    std::string_view priceTextField;
    std::string_view effectTextField;
    std::string_view refusedHintField;

    // The badge: what the upgrade does or how far it has come ("12/24", "+2 slots"); empty hides it.
    std::string (*effect)(const Game& game);
    // The hint for a press the button refused at the maximum, or while the upgrade is not possible;
    // a press refused for want of money says how much is missing instead.
    std::string_view atMaxHint;
    std::string_view impossibleHint;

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

    // The buying bots press the enabled button of the lowest rank.
    int greedyRank;
    // The kind this upgrade only makes room for (Merge frees slots for Add), if any: the greedy bot
    // buys it only while that kind is at its maximum, the saver never, the eager bot whenever it can.
    std::optional<PurchaseKind> makesRoomFor;
};
