#pragma once

#include <cstdint>
#include <deque>

// Income over a sliding window of game time; the rate is what the profit-per-second view shows.
class IncomeMeter {
public:
    // Entries older than this are dropped, whatever window a reading asks for.
    static constexpr float MaxWindowSeconds = 120.0f;

    void Add(float time, int64_t amount);
    // Dollars per second over the window of windowSeconds (at most MaxWindowSeconds) that ends at
    // time: an entry counts while it is less than a full window old.
    float Rate(float time, float windowSeconds);
    int64_t Total() const { return _total; }

private:
    struct Entry {
        float time;
        int64_t amount;
    };
    std::deque<Entry> _entries;
    int64_t _total = 0;
};
