/*
 * Hands the tuning values to a field visitor one by one, each under a string name with a reference
 * to its member, and most with a unit or a lower bound. It computes nothing itself; code such as
 * the guest queue and the exit controller reads the members directly. A value added to the table
 * needs its own entry here, or the visitor never meets it.
 */
#include "game/Parameters.h"

namespace {
// Sets a lower bound of 0 and no upper one; the options not named here keep their defaults. The
// unit is a bare pointer, so pass a string literal, which lives as long as the program.
constexpr engine::FieldOptions NonNegative(const char* unit) {
    return {.min = 0.0, .unit = unit};
}
}  // namespace

void Parameters::Reflect(engine::FieldVisitor& v) {
    // The base goes first, so anything it declares reaches the visitor ahead of the table's own
    // values.
    OrvoSingletonBehaviour::Reflect(v);
    v.Field("_profitPerGuest", _profitPerGuest, {.unit = "$"});
    v.Field("_profitEffectDelay", _profitEffectDelay, NonNegative("s"));
    v.Field("_profitEffectEmitY", _profitEffectEmitY, {.unit = "units"});
    v.Color("_initialGondolaColor", _initialGondolaColor);
    // The hue steps by 1 / cycle per gondola.
    v.Field("_gondolaGradationCycle", _gondolaGradationCycle, {.min = 1, .unit = "gondolas"});
    v.Field("_mergePhysicsForce", _mergePhysicsForce, {.unit = "x"});
    v.Field("_boostDuration", _boostDuration, NonNegative("s"));
    v.Field("_boostMultiplier", _boostMultiplier, NonNegative("x"));
    // Bounded on both sides, as an angular range wider than one full turn of 360 degrees would add
    // nothing.
    v.Field("_gondolaBoardingRangeDegrees", _gondolaBoardingRangeDegrees,
            {.min = 0.0, .max = 360.0, .unit = "deg"});
    // Seats are dealt one by one each physics step, so the count stays what a gondola could hold.
    v.Field("_gondolaCapacity", _gondolaCapacity, {.min = 0, .max = MaxGondolaCapacity, .unit = "riders"});
    v.Field("_guestSpeed", _guestSpeed, NonNegative("units/s"));
    v.Field("_guestAcceleration", _guestAcceleration, NonNegative("units/s2"));
    v.Field("_guestScale", _guestScale, NonNegative("x"));
    // Carries no lower bound: GuestQueue multiplies it by world -Z, so its sign decides which way
    // the line runs.
    v.Field("_guestQueueInterval", _guestQueueInterval, {.unit = "units"});
    // Scales a random draw that is symmetric about zero, so a negative value would bring no spread
    // that a positive one lacks.
    v.Field("_guestQueueXNoise", _guestQueueXNoise, NonNegative("units"));
    v.Field("_guestQueueLength", _guestQueueLength, NonNegative("guests"));
    v.Field("_guestGenerationInterval", _guestGenerationInterval, NonNegative("s"));
    v.Field("_guestGeneratePositionNoiseX", _guestGeneratePositionNoiseX, NonNegative("units"));
    v.Field("_guestGeneratePositionNoiseZ", _guestGeneratePositionNoiseZ, NonNegative("units"));
    // The longest wait before a leaving rider appears; each rider waits a random share of it.
    v.Field("_guestExitDuration", _guestExitDuration, NonNegative("s"));
    v.Field("_guestExitPositionNoiseX", _guestExitPositionNoiseX, NonNegative("units"));
    v.Field("_guestExitPositionNoiseZ", _guestExitPositionNoiseZ, NonNegative("units"));
    v.Field("_guestDestroyPositionNoiseX", _guestDestroyPositionNoiseX, NonNegative("units"));
    v.Field("_guestDestroyPositionNoiseZ", _guestDestroyPositionNoiseZ, NonNegative("units"));
    v.Field("_mergeDuration1", _mergeDuration1, NonNegative("s"));
    // An enumerator carries no text of its own, so the table of names is passed along with the
    // value.
    v.Enum("_mergeEase1", _mergeEase1, engine::EaseNames);
    v.Field("_mergeInterval1", _mergeInterval1, NonNegative("s"));
    v.Field("_mergeDuration2", _mergeDuration2, NonNegative("s"));
    v.Enum("_mergeEase2", _mergeEase2, engine::EaseNames);
    v.Field("_mergeDuration3", _mergeDuration3, NonNegative("s"));
    v.Field("_mergeSize3", _mergeSize3, {.unit = "scale"});
    v.Field("_mergeDelay3", _mergeDelay3, NonNegative("s"));
    v.Field("_mergeEffectDelay", _mergeEffectDelay, NonNegative("s"));
    v.Enum("_earnerVariant", _earnerVariant, EarnerVariantNames);
}
