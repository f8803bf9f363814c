#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Graphic;
class SceneObject;
}  // namespace engine

// A hint that shows for a while and fades out: its object is active from Show until the time is up,
// and its graphics fade over the last FadeSeconds of it, back to their own alpha for the next time.
class TimedHint {
public:
    static constexpr float FadeSeconds = 0.3f;

    // Hides the object at once; none leaves the hint doing nothing.
    void Attach(engine::SceneObject* object);
    void Show(double now, float seconds);
    // Call every frame with the game time.
    void Update(double now);
    bool Showing() const { return _until >= 0.0; }

private:
    void SetFade(float share);

    engine::Ref<engine::SceneObject> _object;
    std::vector<engine::Ref<engine::Graphic>> _graphics;
    std::vector<float> _restAlphas;  // by graphic, as the scene set them
    double _until = -1.0;  // game time the hint is gone; negative while hidden
};
