#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks, itself a tween. The sequence takes over the tweens it is
// given: they must be fresh (not yet stepped, in no other sequence), and they are configured
// before they are added, since their delay and duration fix their place. Parts are added before
// the sequence's first step. Both are asserted; where assertions are compiled out, a part that
// breaks them is left out.
//
// Playback stops at every moment where a part starts or ends and brings each part that has
// started up to it, in order of start (ties in the order added); a callback fires when reached.
// So a tween ending at a moment is at its end value before a callback or tween starting there.
// Completing a sequence plays the rest of its timeline at once: every part goes to its end value,
// callbacks not yet fired fire in timeline order, then OnComplete. Killing it fires nothing.
// The sequence dies when its own bound object or the target of a part still to play is gone.
// Its own easing is not used; each part has its own.
class TweenSequence : public Tween {
public:
    TweenSequence() = default;

    // After everything added so far.
    TweenSequence& Append(Tween& tween);
    // Together with the part added last.
    TweenSequence& Join(Tween& tween);
    TweenSequence& Insert(float atSeconds, Tween& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float atSeconds, std::function<void()> callback);

    bool Targets(const Transform& transform) const override;
    bool TargetsAlive() const override;

protected:
    void PlayTo(float elapsed) override;

private:
    struct Part {
        float start = 0.0f;
        float end = 0.0f;  // start + the tween's delay and duration; start for a callback
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        float played = 0.0f;  // seconds of the part's span handed to its tween so far
        bool fired = false;
    };

    void AddPart(Part part);
    void AddTween(float start, Tween& tween);
    void PlayPartsAt(float time);
    void PlayTweenPart(Part& part, float time);
    float NextMomentAfter(float time) const;

    std::vector<Part> _parts;  // by start time; ties in the order they were added
    float _time = 0.0f;
    float _lastStart = 0.0f;
    bool _timelineStarted = false;
};

}  // namespace engine
