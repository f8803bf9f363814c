#pragma once

#include <stdexcept>

#include "GreedyRun.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavSystem.h"
#include "guests/GuestQueue.h"

// The main scene late in a greedy run: the last field open with its wheel full, every queue standing
// full and a crowd of riders leaving through the exit, as many walkers as the late game sees at its
// busiest. The run plays on from there.
class LateGame {
public:
    // Walkers in the crowd when the stretch begins: the late game's crowd swings between about 130
    // and 270 as full gondolas unload, its middle is near 160.
    static constexpr int BusyCrowd = 180;
    static constexpr double GiveUpAfterSeconds = 3 * 3600.0;

    LateGame() {
        while (!Busy()) {
            if (run.Seconds() > GiveUpAfterSeconds) throw std::runtime_error("the greedy run never got busy");
            run.Frame();
        }
    }

    bool QueuesAreFull() const {
        for (const auto& queue : run.game->GuestQueues())
            if (static_cast<int>(queue->WaitingGuests().size()) < queue->Capacity()) return false;
        return true;
    }
    int Walkers() const { return run.app.FindSystem<engine::NavSystem>()->Crowd()->AgentCount(); }

    GreedyRun run;

private:
    bool Busy() const { return run.game->IsParkComplete() && QueuesAreFull() && Walkers() >= BusyCrowd; }
};
