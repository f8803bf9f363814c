#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// One random source for the whole game. Unseeded runs start from the clock; tests and --seed set
// the seed so a run can be repeated exactly.
class Random {
public:
    static void Seed(uint64_t seed);
    static void SeedFromClock();

    static float Value();  // uniform in [0, 1]
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 InsideUnitSphere();
    static int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);

private:
    static uint64_t Next();
};

}  // namespace engine
