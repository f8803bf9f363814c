#include "engine/core/Random.h"

#include <chrono>

namespace engine {
// splitmix64 seeds xoshiro-like state; a hand-rolled generator keeps sequences identical across
// standard libraries, which std distributions do not promise.

void Random::Seed(uint64_t seed) {
    _state = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
}

void Random::SeedFromClock() {
    Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

uint64_t Random::Next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both ends can come up, like an inclusive range.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

// Each draw is a statement of its own: the order of a call's arguments is the compiler's choice,
// and a seed must give the same game whichever compiler built it.
glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = Value() * 2.0f - 1.0f;
        const float y = Value() * 2.0f - 1.0f;
        const glm::vec2 p(x, y);
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const float x = Value() * 2.0f - 1.0f;
        const float y = Value() * 2.0f - 1.0f;
        const float z = Value() * 2.0f - 1.0f;
        const glm::vec3 p(x, y, z);
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
