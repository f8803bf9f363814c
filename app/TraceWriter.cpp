/*
 * Turns game events into lines of JSON. Attach writes a start line and subscribes to the game's
 * event streams; the lambdas build an object stamped with the clock's time and pass it to Write,
 * which gathers lines in memory and hands them to the file in blocks. Open must come first, since
 * Write drops lines while the file is not open; Close ends the subscriptions, hands over the rest
 * and commits. The lambdas hold this writer's address, so it must stay in place while they are
 * subscribed.
 */
#include "TraceWriter.h"

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/Game.h"

namespace {
nlohmann::json Event(const engine::Time& clock, const char* name) {
    return {{"t", clock.Now()}, {"event", name}};
}

nlohmann::json Passage(const engine::Time& clock, const char* name, const GondolaPassage& p) {
    nlohmann::json event = Event(clock, name);
    event["field"] = p.field;
    event["gondola"] = p.gondolaId;
    event["slot"] = p.slot;
    event["passengers"] = p.passengers;
    return event;
}
}  // namespace

namespace {
// 65536 bytes. With 65530 pending, a line of 5 characters and its newline reach the limit, and the
// whole buffer is handed over at once.
constexpr size_t FlushBytes = 1 << 16;
}

engine::Status TraceWriter::Open(const std::string& path) {
    return _file.Open(path);
}

void TraceWriter::Write(const std::string& line) {
    if (!_file.IsOpen()) return;
    _pending += line;
    _pending += '\n';
    if (_pending.size() < FlushBytes) return;
    _file.Write(_pending);
    _pending.clear();
}

void TraceWriter::Attach(Game& game, const std::string& sceneName) {
    // Set before the start line, because Event reads the time through it. The lambdas below read
    // the same pointer when they fire.
    _clock = &game.GetWorld().GetTime();
    nlohmann::json start = Event(*_clock, "start");
    start["money"] = game.Model().Money().Value();
    start["scene"] = sceneName;
    Write(start.dump());
    GameEvents& events = game.Events();
    _bag.Add(events.arrive.AsObservable().Subscribe(
        [this](const GondolaPassage& p) { Write(Passage(*_clock, "arrive", p).dump()); }));
    _bag.Add(events.depart.AsObservable().Subscribe(
        [this](const GondolaPassage& p) { Write(Passage(*_clock, "depart", p).dump()); }));
    _bag.Add(events.board.AsObservable().Subscribe([this](const Boarding& b) {
        nlohmann::json event = Event(*_clock, "board");
        event["gondola"] = b.gondolaId;
        event["count"] = b.count;
        Write(event.dump());
    }));
    _bag.Add(events.exit.AsObservable().Subscribe([this](int count) {
        nlohmann::json event = Event(*_clock, "exit");
        event["count"] = count;
        Write(event.dump());
    }));
    _bag.Add(events.payout.AsObservable().Subscribe([this](const Payout& p) {
        nlohmann::json event = Event(*_clock, "payout");
        event["amount"] = p.amount;
        event["money"] = p.money;
        Write(event.dump());
    }));
    _bag.Add(events.purchase.AsObservable().Subscribe([this](const Purchase& p) {
        nlohmann::json event = Event(*_clock, "purchase");
        event["kind"] = std::string(PurchaseKindName(p.kind));
        event["price"] = p.price;
        event["money"] = p.money;
        Write(event.dump());
    }));
    _bag.Add(events.refused.AsObservable().Subscribe([this](PurchaseKind kind) {
        nlohmann::json event = Event(*_clock, "refused");
        event["kind"] = std::string(PurchaseKindName(kind));
        Write(event.dump());
    }));
    _bag.Add(events.boost.AsObservable().Subscribe(
        [this](engine::Unit) { Write(Event(*_clock, "boost").dump()); }));
    _bag.Add(events.field.AsObservable().Subscribe([this](int index) {
        nlohmann::json event = Event(*_clock, "field");
        event["index"] = index;
        Write(event.dump());
    }));
    _bag.Add(
        events.cleared.AsObservable().Subscribe([this](double) { Write(Event(*_clock, "clear").dump()); }));
    _bag.Add(events.restored.AsObservable().Subscribe([this](const ParkState& park) {
        nlohmann::json event = Event(*_clock, "restore");
        event["money"] = park.money;
        event["playedSeconds"] = park.playedSeconds;
        event["field"] = park.activeField;
        event["gondolas"] = park.gondolas.size();
        // The levels entry appears with the first pass, so it is left out when park.levels is
        // empty.
        for (const ParkState::UpgradeLevel& level : park.levels) event["levels"][level.kind] = level.level;
        Write(event.dump());
    }));
    _bag.Add(events.awayCredit.AsObservable().Subscribe([this](const AwayCredit& credit) {
        nlohmann::json event = Event(*_clock, "away");
        event["amount"] = credit.amount;
        event["money"] = credit.money;
        Write(event.dump());
    }));
}

void TraceWriter::Restart(Game& next, const std::string& sceneName) {
    // Without this the old game's events would still be written beside the new one's. Attach then
    // fills the same bag again.
    _bag.Clear();
    // _clock is still the one from the previous Attach, so that clock must be alive until Attach
    // replaces it.
    Write(Event(*_clock, "restart").dump());
    Attach(next, sceneName);
}

engine::Status TraceWriter::Close() {
    // Ended first, so no event can add a line after the last block is handed over.
    _bag.Dispose();
    // Write can leave up to 65535 bytes behind, so the tail must go out before Commit.
    _file.Write(_pending);
    _pending.clear();
    return _file.Commit();
}
