#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/rx/SubscriptionBag.h"
#include "game/Parameters.h"
#include "support/ShippedSceneWorld.h"

// Every Add must pay on the shipped scene: the seats, not the guests walking up, are what a wheel
// runs short of, so one more gondola carries more riders round in every turn of the wheel.
namespace {
struct SteadyTurn {
    int gondolas = 0;
    int arrivals = 0;
    int64_t riders = 0;  // carried into the window in one unboosted turn, so paid out there
};

// One line of the table the test prints: the field, the gondolas, the riders a turn, the share of the
// seats they fill and the gain over the wheel with one gondola less.
std::string Row(int field, const SteadyTurn& turn, int capacity, double gain) {
    std::ostringstream row;
    row << std::setw(5) << field + 1 << std::setw(9) << turn.gondolas << std::setw(12) << turn.riders
        << std::setw(13) << std::fixed << std::setprecision(2)
        << static_cast<double>(turn.riders) / (turn.gondolas * capacity) << std::setw(7)
        << std::setprecision(1) << 100.0 * gain << "%\n";
    return row.str();
}

class ShippedAddGainTest : public ShippedSceneWorld {
protected:
    float TurnSeconds() const { return 360.0f / std::abs(ActiveWheel().RotationSpeed()); }

    // Waits until the wheel's newest gondola has left the window with riders, so each gondola has
    // boarded at least once, then counts what the arrivals of the next full turn carry.
    SteadyTurn MeasureTurn() {
        const int field = game->ActiveFieldIndex();
        const int newest = ActiveWheel().GetAllGondolas().back()->TraceId();
        bool boarded = false;
        SteadyTurn turn{ActiveWheel().GondolasCount()};
        bool counting = false;
        engine::SubscriptionBag bag;
        bag.Add(game->Events().depart.AsObservable().Subscribe([&](const GondolaPassage& passage) {
            if (passage.gondolaId == newest && passage.passengers > 0) boarded = true;
        }));
        bag.Add(game->Events().arrive.AsObservable().Subscribe([&](const GondolaPassage& passage) {
            if (!counting || passage.field != field) return;
            ++turn.arrivals;
            turn.riders += passage.passengers;
        }));
        EXPECT_TRUE(RunUntil([&] { return boarded; }, 2.5f * TurnSeconds()))
            << "the newest gondola of " << turn.gondolas << " on field " << field + 1 << " never boarded";
        counting = true;
        RunSeconds(TurnSeconds());
        return turn;
    }

    // Bought with money handed over for the purpose; the fares earned afterwards do not matter.
    bool Funded(PurchaseKind kind) {
        SetMoney(1'000'000'000);
        const bool bought = Click(game->ButtonsView()->ButtonOf(kind));
        SetMoney(0);
        return bought;
    }
};
}  // namespace

TEST_F(ShippedAddGainTest, EveryAddRaisesTheActiveWheelsSteadyIncomeByThreePercentOnEveryField) {
    StartShippedGame();
    const int capacity = Parameters::I(*scene)->_gondolaCapacity;
    std::string table = "field gondolas riders/turn seats-filled   gain\n";
    for (int field = 0; field < static_cast<int>(game->Fields().size()); ++field) {
        if (field > 0) {
            ASSERT_TRUE(Funded(PurchaseKind::Expand));
        }
        SteadyTurn before = MeasureTurn();
        while (!game->AddIsMaxLevel()) {
            ASSERT_TRUE(Funded(PurchaseKind::Add));
            const SteadyTurn after = MeasureTurn();
            const double gain = static_cast<double>(after.riders) / static_cast<double>(before.riders) - 1.0;
            table += Row(field, after, capacity, gain);
            EXPECT_EQ(after.arrivals, after.gondolas) << "each gondola comes round once a turn";
            EXPECT_GE(gain, 0.03) << "field " << field + 1 << ", " << before.gondolas << " to "
                                  << after.gondolas << " gondolas: " << before.riders << " to "
                                  << after.riders << " riders a turn";
            before = after;
        }
    }
    std::cout << table;
}
