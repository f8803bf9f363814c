#pragma once

#include <cstdio>
#include <string>

#include "engine/rx/SubscriptionBag.h"

class Game;

// Writes one JSON object per line for every game event, each with its game time "t".
class TraceWriter {
public:
    // False with error set when the file cannot be opened.
    bool Open(const std::string& path, std::string& error);
    void Attach(Game& game, const std::string& sceneName);
    // False when a write failed (disk full, ...).
    bool Close();
    ~TraceWriter() { Close(); }

private:
    void Write(const std::string& line);

    std::FILE* _file = nullptr;
    bool _failed = false;
    engine::SubscriptionBag _bag;
};
