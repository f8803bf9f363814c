#pragma once

#include <cstdio>
#include <string>

#include "engine/rx/SubscriptionBag.h"

class Game;

// Writes one JSON object per line for every game event, each with its game time "t". Every game
// begins with a "start" line carrying its money; after a restart a "restart" line comes first and
// the new game's lines follow on the same clock.
class TraceWriter {
public:
    // False with error set when the file cannot be opened.
    bool Open(const std::string& path, std::string& error);
    void Attach(Game& game, const std::string& sceneName);
    // The scene was reloaded and `next` is its new game.
    void Restart(Game& next, const std::string& sceneName);
    // False when a write failed (disk full, ...).
    bool Close();
    ~TraceWriter() { Close(); }

private:
    void Write(const std::string& line);

    std::FILE* _file = nullptr;
    bool _failed = false;
    engine::SubscriptionBag _bag;
};
