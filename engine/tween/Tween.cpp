/*
 * Drives one tween from its delay through playback to its end. Step uses up frame time, calls
 * Begin once and then PlayTo; Kill can stop the tween from outside or from within PlayTo, which
 * the _playing flag tells apart. Finish is the one place that marks it completed and fires the
 * callback.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = std::max(0.0f, seconds);
    _delayLeft = _delay;
    return *this;
}

Tween& Tween::SetUpdate(TweenUpdate update) {
    _update = update;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(Transform& transform) {
    _target = &transform;
    // The flag tells a target that was never set from one that is gone, as the reference is empty
    // in both cases.
    _hasTarget = true;
    return *this;
}

Tween& Tween::BindTo(SceneObject& object) {
    _bound = &object;
    _hasBound = true;
    return *this;
}

bool Tween::Targets(const Transform& transform) const {
    return _target.Get() == &transform;
}

bool Tween::TargetsAlive() const {
    return (!_hasTarget || _target) && (!_hasBound || _bound);
}

// With delay 0.5 and duration 1, a first dt of 0.7 spends 0.5 on the delay and plays 0.2. At
// elapsed 0.9, a dt of 0.3 plays 0.1 and hands back 0.2.
bool Tween::Step(float& dt) {
    if (_state != TweenState::Running) return false;
    if (!TargetsAlive()) {
        _state = TweenState::Killed;
        return false;
    }
    if (_delayLeft > 0.0f) {
        if (dt + EndTolerance < _delayLeft) {
            _delayLeft -= dt;
            dt = 0.0f;
            return true;
        }
        dt = std::max(0.0f, dt - _delayLeft);
        _delayLeft = 0.0f;
    }
    if (!_begun) {
        _begun = true;
        Begin();
    }
    float remaining = _duration - _elapsed;
    if (dt + EndTolerance >= remaining) {
        dt = std::max(0.0f, dt - remaining);
        // Set to the exact duration, so PlayTo and the test below both see the end.
        _elapsed = _duration;
    } else {
        _elapsed += dt;
        dt = 0.0f;
    }
    _playing = true;
    PlayTo(_elapsed);
    _playing = false;
    // PlayTo may have led to a kill, after which nothing more may fire.
    if (_state != TweenState::Running) return false;
    if (_completeRequested) {
        Complete();
    } else if (_elapsed >= _duration) {
        Finish();
    }
    return _state == TweenState::Running;
}

void Tween::Kill(bool complete) {
    if (_state != TweenState::Running) return;
    if (_playing) {
        // Stopped from inside its own playback (a sequence callback): a kill takes effect at once,
        // a completion right after the playback returns.
        if (complete) {
            _completeRequested = true;
        } else {
            _state = TweenState::Killed;
        }
        return;
    }
    if (complete) {
        Complete();
    } else {
        _state = TweenState::Killed;
    }
}

void Tween::Complete() {
    _completeRequested = false;
    if (!TargetsAlive()) {
        _state = TweenState::Killed;
        return;
    }
    _delayLeft = 0.0f;
    // A derived tween may read its start value in Begin, so that must run before the end is shown.
    if (!_begun) {
        _begun = true;
        Begin();
    }
    _elapsed = _duration;
    _playing = true;
    PlayTo(_duration);
    _playing = false;
    // Drops a completion requested during this playback, as it is already under way.
    _completeRequested = false;
    if (_state == TweenState::Running) Finish();
}

void Tween::Finish() {
    // Set before the callback runs, so a Kill from inside it does nothing.
    _state = TweenState::Completed;
    if (_onComplete) {
        // Held locally, so the running function survives if it sets a new callback on this tween.
        auto callback = std::move(_onComplete);
        callback();
    }
}

}  // namespace engine
