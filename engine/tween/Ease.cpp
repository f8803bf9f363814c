/*
 * Maps linear progress to eased progress. Evaluate picks the curve and passes the power curves
 * their exponent, 2 to 5. The Out curves are the In curves turned about the centre, and the InOut
 * curves join a half-size copy of each at t = 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
// With this value InBack dips to about -0.1 near t = 0.42 before it climbs to 1.
constexpr float BackOvershoot = 1.70158f;

float InPower(float t, int power) {
    return std::pow(t, static_cast<float>(power));
}
// At t = 0.5 and power 2 this gives 1 - 0.25 = 0.75, where InPower gives 0.25.
float OutPower(float t, int power) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(power));
}
float InOutPower(float t, int power) {
    return t < 0.5f ? 0.5f * std::pow(2.0f * t, static_cast<float>(power))
                    : 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, static_cast<float>(power));
}
float InBack(float t) {
    return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
}
}  // namespace

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return 1.0f - InBack(1.0f - t);
        case Ease::InOutBack:
            // Each half is scaled by 0.5, so the excursion is about 0.05 at either end.
            return t < 0.5f ? 0.5f * InBack(2.0f * t) : 1.0f - 0.5f * InBack(2.0f - 2.0f * t);
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

}  // namespace engine
