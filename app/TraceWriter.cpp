#include "TraceWriter.h"

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "game/Game.h"

namespace {
nlohmann::json Event(const char* name) {
    return {{"t", engine::Time::Now()}, {"event", name}};
}

nlohmann::json Passage(const char* name, const GondolaPassage& p) {
    nlohmann::json event = Event(name);
    event["field"] = p.field;
    event["gondola"] = p.gondolaId;
    event["slot"] = p.slot;
    event["passengers"] = p.passengers;
    return event;
}
}  // namespace

namespace {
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
    nlohmann::json start = Event("start");
    start["money"] = game.Model().Money().Value();
    start["scene"] = sceneName;
    Write(start.dump());
    GameEvents& events = game.Events();
    _bag.Add(events.arrive.AsObservable().Subscribe(
        [this](const GondolaPassage& p) { Write(Passage("arrive", p).dump()); }));
    _bag.Add(events.depart.AsObservable().Subscribe(
        [this](const GondolaPassage& p) { Write(Passage("depart", p).dump()); }));
    _bag.Add(events.board.AsObservable().Subscribe([this](const Boarding& b) {
        nlohmann::json event = Event("board");
        event["gondola"] = b.gondolaId;
        event["count"] = b.count;
        Write(event.dump());
    }));
    _bag.Add(events.exit.AsObservable().Subscribe([this](int count) {
        nlohmann::json event = Event("exit");
        event["count"] = count;
        Write(event.dump());
    }));
    _bag.Add(events.payout.AsObservable().Subscribe([this](const Payout& p) {
        nlohmann::json event = Event("payout");
        event["amount"] = p.amount;
        event["money"] = p.money;
        Write(event.dump());
    }));
    _bag.Add(events.purchase.AsObservable().Subscribe([this](const Purchase& p) {
        nlohmann::json event = Event("purchase");
        event["kind"] = std::string(PurchaseKindName(p.kind));
        event["price"] = p.price;
        event["money"] = p.money;
        Write(event.dump());
    }));
    _bag.Add(events.boost.AsObservable().Subscribe([this](engine::Unit) { Write(Event("boost").dump()); }));
    _bag.Add(events.field.AsObservable().Subscribe([this](int index) {
        nlohmann::json event = Event("field");
        event["index"] = index;
        Write(event.dump());
    }));
    _bag.Add(events.cleared.AsObservable().Subscribe([this](double) { Write(Event("clear").dump()); }));
}

void TraceWriter::Restart(Game& next, const std::string& sceneName) {
    _bag.Clear();
    Write(Event("restart").dump());
    Attach(next, sceneName);
}

engine::Status TraceWriter::Close() {
    _bag.Dispose();
    _file.Write(_pending);
    _pending.clear();
    return _file.Commit();
}
