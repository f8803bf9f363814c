#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The random source of one world. Unseeded runs start from the clock; tests and --seed set
// the seed so a run can be repeated exactly.
class Random {
public:
    void Seed(uint64_t seed);
    void SeedFromClock();

    float Value();  // uniform in [0, 1]
    glm::vec2 InsideUnitCircle();
    glm::vec3 InsideUnitSphere();
    int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    float Range(float minInclusive, float maxInclusive);

private:
    uint64_t Next();

    uint64_t _state = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine
