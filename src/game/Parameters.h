#pragma once

#include <glm/vec4.hpp>

#include "engine/tween/Ease.h"
#include "framework/OrvoSingletonBehaviour.h"
#include "game/EarnerVariant.h"

// The scene-wide tuning table. Every system reads it through Parameters::I(*this) at the moment a value
// is used, so a change made while the game runs takes effect at its next use. Values of 0 here come
// with the scene.
class Parameters : public OrvoSingletonBehaviour<Parameters> {
public:
    // Far more riders than a gondola could seat; seats are dealt one by one.
    static constexpr int MaxGondolaCapacity = 1000;

    int _profitPerGuest = 0;  // dollars per leaving rider
    float _profitEffectDelay = 0;  // seconds from a leaving rider's appearance to its fare text
    float _profitEffectEmitY = 0;  // world units above the ground for the fare text
    glm::vec4 _initialGondolaColor{0};  // colour of a wheel's first gondola
    int _gondolaGradationCycle = 0;  // gondolas per full turn of the hue circle
    float _mergePhysicsForce = 0;  // factor on the landing kick of a merged gondola
    float _boostDuration = 0;  // seconds
    float _boostMultiplier = 0;  // factor on the wheel's phase advance while boosting
    float _gondolaBoardingRangeDegrees = 0;
    int _gondolaCapacity = 0;  // riders per gondola
    float _guestSpeed = 0;  // world units per second
    float _guestAcceleration = 0;  // world units per second squared
    float _guestScale = 2;
    float _guestQueueInterval = 0;  // world units between queue slots
    float _guestQueueXNoise = 1;  // world units
    int _guestQueueLength = 10;  // guests
    float _guestGenerationInterval = 0.5f;  // seconds
    float _guestGeneratePositionNoiseX = 10;
    float _guestGeneratePositionNoiseZ = 0;
    float _guestExitDuration = 0.5f;  // seconds
    float _guestExitPositionNoiseX = 1;
    float _guestExitPositionNoiseZ = 0.5f;
    float _guestDestroyPositionNoiseX = 0;
    float _guestDestroyPositionNoiseZ = 10;
    float _mergeDuration1 = 0;  // seconds: remaining arms turn to their new slots
    engine::Ease _mergeEase1 = engine::Ease::Linear;
    float _mergeInterval1 = 0;  // seconds between the starts of two flights
    float _mergeDuration2 = 0;  // seconds: one flight
    engine::Ease _mergeEase2 = engine::Ease::Linear;
    float _mergeDuration3 = 0;  // seconds: the survivor's punch
    float _mergeSize3 = 0;
    float _mergeDelay3 = 0;  // seconds
    float _mergeEffectDelay = 0;  // seconds
    EarnerVariant _earnerVariant = EarnerVariant::Blue;

    void Reflect(engine::FieldVisitor& visitor) override;
};
