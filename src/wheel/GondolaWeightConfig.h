#pragma once

// How a gondola's weight hangs: both in world units. A new one is made for every application.
class GondolaWeightConfig {
public:
    float Distance = 0.0f;  // below the weight's parent
    float Radius = 0.0f;
};
