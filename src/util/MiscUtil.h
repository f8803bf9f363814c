#pragma once

#include <cmath>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <type_traits>
#include <vector>

// Stateless helpers shared by the wheel, the guests and the field routes. Single precision throughout.
class MiscUtil {
public:
    MiscUtil() = delete;

    // Frame-rate independent approach from `from` toward `to`: the share 1 - coefficient of the remaining
    // distance is kept per `baseTime` seconds. A time of 0 (or less) gives `from`.
    static float Gradually(float time, float coefficient, float baseTime, float from, float to);

    // Rotates the hue by `shiftRate` turns; the result is opaque whatever the input alpha.
    static glm::vec4 ShiftHue(glm::vec4 color, float shiftRate);

    // The position within a cycle of length 1, in [0, 1).
    static float Mod01(float value);

    // An angle wrapped into [0, 360) degrees.
    static float UnsignedDegrees(float degrees);

    // Index of the first element of an ascending list that is not less than `value`: 0 for an empty
    // list or a value at or below the first element, the element count for a value above the last.
    // A not-a-number element sorts below every number.
    template <typename T>
    static int SearchSorted(std::span<const T> list, const T& value);
    template <typename T>
    static int SearchSorted(const std::vector<T>& list, const T& value) {
        return SearchSorted(std::span<const T>(list), value);
    }

    // The vector projected onto the ground plane.
    static glm::vec3 Y0(glm::vec3 vec) { return {vec.x, 0.0f, vec.z}; }

private:
    template <typename T>
    static bool IsLess(const T& a, const T& b);
};

template <typename T>
int MiscUtil::SearchSorted(std::span<const T> list, const T& value) {
    int lo = -1;
    int hi = static_cast<int>(list.size());
    while (hi - lo > 1) {
        const int mid = (hi + lo) / 2;
        if (IsLess(list[mid], value)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return hi;
}

template <typename T>
bool MiscUtil::IsLess(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a)) return !std::isnan(b);
        if (std::isnan(b)) return false;
    }
    return a < b;
}
