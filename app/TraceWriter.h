#pragma once

#include <string>

#include "engine/core/DurableFile.h"
#include "engine/rx/SubscriptionBag.h"

class Game;
namespace engine {
class Time;
}

// Writes one JSON object per line for every game event, each with its game time "t". Every game
// begins with a "start" line carrying its money; after a restart a "restart" line comes first and
// the new game's lines follow on the same clock. The trace appears at its path only when Close
// succeeds: a run that fails, or is killed, leaves no part of one.
class TraceWriter {
public:
    // False with error set when the file cannot be made.
    bool Open(const std::string& path, std::string& error);
    void Attach(Game& game, const std::string& sceneName);
    // The scene was reloaded and `next` is its new game.
    void Restart(Game& next, const std::string& sceneName);
    // Publishes the trace; false with error set when a write failed (disk full, ...).
    bool Close(std::string& error);

private:
    const engine::Time* _clock = nullptr;  // the attached game's
    void Write(const std::string& line);

    engine::DurableFile _file;
    std::string _pending;  // lines not yet handed to the file
    engine::SubscriptionBag _bag;
};
