#pragma once

#include <cstdint>
#include <deque>

// Income over a sliding window of game time; the rate is what the profit-per-second view shows.
class IncomeMeter {
public:
    // Entries older than this are dropped, whatever window a reading asks for.
    static constexpr double MaxWindowSeconds = 120.0;

    // Times are game seconds.
    void Add(double time, int64_t amount);
    // Dollars per second over the window of windowSeconds (at most MaxWindowSeconds) that ends at
    // time: an entry counts while it is less than a full window old.
    float Rate(double time, double windowSeconds);
    int64_t Total() const { return _total; }

private:
    struct Entry {
        double time;
        int64_t amount;
    };
    std::deque<Entry> _entries;
    int64_t _total = 0;
};
