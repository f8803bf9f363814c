#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenState.h"
#include "engine/tween/TweenUpdate.h"

namespace engine {

class SceneObject;
class Transform;
class TweenSequence;
class TweenSystem;

// An animation over time: first the start delay, then the duration, shaped by an easing curve
// (out-quad unless set). Tweens are made through the Tweens:: functions and owned by the
// TweenSystem. Configure the returned reference at once, before the next step; to keep hold of a
// tween past that, keep a TweenHandle.
//
// A tween bound to objects (its target transform, BindTo) never touches them once they are gone:
// it is killed instead, at its next step or when someone stops it.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    // Frame-time ends land a float rounding or two away from the exact sum of frame times.
    static constexpr float EndTolerance = 1e-5f;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    TweenState State() const { return _state; }
    bool IsRunning() const { return _state == TweenState::Running; }
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    float Elapsed() const { return _elapsed; }
    Ease GetEase() const { return _ease; }
    TweenUpdate UpdateType() const { return _update; }

    // Settings take effect when made before the tween's first step, and before it joins a sequence.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(TweenUpdate update);
    Tween& OnComplete(std::function<void()> callback);
    // The transform this tween animates: KillAll finds the tween by it, and it dies with it.
    Tween& SetTarget(Transform& transform);
    // Dies with this object as well, whether or not it animates it.
    Tween& BindTo(SceneObject& object);

    // Plays dt seconds on and takes from dt what it used, so dt hands back the time left over once
    // the tween ends. Returns whether the tween still runs.
    bool Step(float& dt);
    // Stops a running tween. Completing sends it to its end value at once and fires OnComplete;
    // otherwise the value stays where it stands and nothing fires.
    void Kill(bool complete);

    virtual bool Targets(const Transform& transform) const;
    // False once a target or bound object is gone.
    virtual bool TargetsAlive() const;

protected:
    Tween() = default;
    void SetDuration(float seconds) { _duration = seconds; }
    // Once, when the delay is over, or when the tween is completed before it began.
    virtual void Begin() {}
    // Shows the animation `elapsed` seconds into its duration; elapsed == Duration() is the end.
    virtual void PlayTo(float elapsed) = 0;

private:
    friend class TweenSequence;
    friend class TweenSystem;

    void Complete();
    void Finish();

    TweenState _state = TweenState::Running;
    TweenUpdate _update = TweenUpdate::Frame;
    Ease _ease = Ease::OutQuad;
    float _delay = 0.0f;
    float _delayLeft = 0.0f;
    float _duration = 0.0f;
    float _elapsed = 0.0f;
    std::function<void()> _onComplete;
    Ref<Transform> _target;
    Ref<SceneObject> _bound;
    bool _hasTarget = false;
    bool _hasBound = false;
    bool _begun = false;
    bool _taken = false;  // the system or a sequence plays it; no sequence may take it any more
    bool _nested = false;  // played by a sequence, not by the system
    bool _playing = false;  // inside PlayTo, where user code may try to stop this tween
    bool _completeRequested = false;
};

}  // namespace engine
