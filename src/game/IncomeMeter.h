#pragma once

#include <cstdint>
#include <deque>

// Income over a sliding window of game time; the rate is what the profit-per-second view shows.
class IncomeMeter {
public:
    static constexpr float WindowSeconds = 10.0f;

    // Times are game seconds.
    void Add(double time, int64_t amount);
    // Dollars per second over the window that ends at time.
    float Rate(double time);
    int64_t Total() const { return _total; }

private:
    struct Entry {
        double time;
        int64_t amount;
    };
    std::deque<Entry> _entries;
    int64_t _inWindow = 0;
    int64_t _total = 0;
};
