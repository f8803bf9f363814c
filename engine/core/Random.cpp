#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {
// splitmix64 seeds xoshiro-like state; a hand-rolled generator keeps sequences identical across
// standard libraries, which std distributions do not promise.
uint64_t s_state = 0x9E3779B97F4A7C15ull;
}  // namespace

void Random::Seed(uint64_t seed) {
    s_state = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
}

void Random::SeedFromClock() {
    Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

uint64_t Random::Next() {
    uint64_t z = (s_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both ends can come up, like an inclusive range.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f);
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f);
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
