#pragma once

#include <cstdint>

#include "engine/rx/EventStream.h"
#include "engine/rx/Unit.h"
#include "game/ParkState.h"
#include "game/PurchaseKind.h"

// What happens in a game, as streams for whoever watches: the trace writer, the report, tests.
// The controller publishes; nothing in the game depends on who listens.
struct GondolaPassage {
    int field;  // index of the field whose wheel reported it
    int gondolaId;  // stable for the gondola's life
    int slot;  // list index on that wheel
    int passengers;
};

struct Boarding {
    int gondolaId;
    int count;
};

struct Payout {
    int64_t amount;
    int64_t money;  // after the payout
};

struct AwayCredit {
    int64_t amount;  // dollars earned while the player was away
    int64_t money;  // after the credit
};

struct Purchase {
    PurchaseKind kind;
    int price;
    int64_t money;  // after paying
    // It only makes room for another kind, which still had room: a Merge while the wheel had free slots.
    bool roomWhileFree = false;
};

class GameEvents {
public:
    engine::EventStream<GondolaPassage> arrive;
    engine::EventStream<GondolaPassage> depart;
    engine::EventStream<Boarding> board;
    engine::EventStream<int> exit;  // riders sent away from one arriving gondola
    engine::EventStream<Payout> payout;
    engine::EventStream<Purchase> purchase;  // at the payment, between the upgrade and the level
    engine::EventStream<Purchase> purchased;  // the purchase whole: its level raised too
    engine::EventStream<PurchaseKind> refused;  // a press on the kind's button while it was disabled
    engine::EventStream<engine::Unit> boost;
    engine::EventStream<int> field;  // index of the field that became active
    engine::EventStream<double> cleared;  // game time at which the park was completed; once
    engine::EventStream<ParkState> restored;  // the park a game was rebuilt from, at its start
    engine::EventStream<AwayCredit> awayCredit;
};
