/*
 * Builds a list of timed parts and plays it by hopping from one part boundary to the next. Tweens
 * and callbacks go in through AddPart, which keeps the list sorted, the duration current and the
 * start that Join reuses. Playback runs from PlayTo through PlayPartsAt to PlayTweenPart, which
 * turns timeline time into a step for the part's own tween.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>
#include <limits>

#include "engine/core/Assert.h"

namespace engine {

TweenSequence& TweenSequence::Append(Tween& tween) {
    AddTween(Duration(), tween);
    return *this;
}

TweenSequence& TweenSequence::Join(Tween& tween) {
    AddTween(_lastStart, tween);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, Tween& tween) {
    AddTween(std::max(0.0f, atSeconds), tween);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    FERRIS_ASSERT(!_taken, "parts are added to a sequence before its first step");
    if (_taken) return *this;
    // The interval counts as the last part for Join: with a duration of 2, an interval of 1 makes
    // a following Join start at 2 and a following Append at 3.
    _lastStart = Duration();
    SetDuration(Duration() + std::max(0.0f, seconds));
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(Duration(), std::move(callback));
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    Part part;
    // A callback has no length but still stretches the timeline: one at 5 in a sequence of 2
    // seconds makes the duration 5, so playback reaches it.
    part.start = part.end = std::max(0.0f, atSeconds);
    part.callback = std::move(callback);
    AddPart(std::move(part));
    return *this;
}

void TweenSequence::AddTween(float start, Tween& tween) {
    FERRIS_ASSERT(&tween != this && !tween._taken, "only a fresh tween can join a sequence");
    if (&tween == this || tween._taken) return;
    Part part;
    part.start = start;
    part.end = start + tween.Delay() + tween.Duration();
    // The shared pointer keeps the tween alive after the system drops it; _taken bars it from a
    // second sequence and _nested makes the system leave its stepping to this one.
    part.tween = tween.shared_from_this();
    tween._taken = true;
    tween._nested = true;
    AddPart(std::move(part));
}

void TweenSequence::AddPart(Part part) {
    FERRIS_ASSERT(!_taken, "parts are added to a sequence before its first step");
    if (_taken) return;
    _lastStart = part.start;
    SetDuration(std::max(Duration(), part.end));
    // The upper bound lands after equal starts, which keeps ties in the order added: a new 1 among
    // 0, 1, 1, 2 goes in just before the 2.
    auto after = std::upper_bound(_parts.begin(), _parts.end(), part.start,
                                  [](float start, const Part& p) { return start < p.start; });
    _parts.insert(after, std::move(part));
}

bool TweenSequence::Targets(const Transform& transform) const {
    if (Tween::Targets(transform)) return true;
    return std::any_of(_parts.begin(), _parts.end(),
                       [&](const Part& p) { return p.tween && p.tween->Targets(transform); });
}

bool TweenSequence::TargetsAlive() const {
    if (!Tween::TargetsAlive()) return false;
    return std::all_of(_parts.begin(), _parts.end(), [](const Part& p) {
        // A part that has ended no longer needs its target, so losing that object later does not
        // end the sequence.
        return !p.tween || !p.tween->IsRunning() || p.tween->TargetsAlive();
    });
}

void TweenSequence::PlayTo(float elapsed) {
    // NextMomentAfter looks strictly past its argument, so parts at time 0 need a pass of their
    // own.
    if (!_timelineStarted) {
        _timelineStarted = true;
        PlayPartsAt(0.0f);
    }
    while (_time < elapsed && IsRunning()) {
        // With parts over 0 to 1 and 1 to 3, going from 0.4 to 2.5 stops at 1 and then at 2.5.
        _time = std::min(elapsed, NextMomentAfter(_time));
        PlayPartsAt(_time);
    }
}

void TweenSequence::PlayPartsAt(float time) {
    for (size_t i = 0; i < _parts.size() && IsRunning(); ++i) {
        Part& part = _parts[i];
        if (part.start > time) break;
        if (part.tween) {
            PlayTweenPart(part, time);
        } else if (!part.fired) {
            // Marked before the call, so a callback that leads back into playback cannot fire
            // twice.
            part.fired = true;
            if (part.callback) part.callback();
        }
    }
}

void TweenSequence::PlayTweenPart(Part& part, float time) {
    Tween& tween = *part.tween;
    if (!tween.IsRunning()) return;
    bool atEnd = time + EndTolerance >= part.end;
    float local = atEnd ? part.end - part.start : time - part.start;
    // The tween gets only what it has not had yet: for a part from 1 to 3, time 1.5 hands over 0.5
    // and time 3 the remaining 1.5.
    float dt = std::max(0.0f, local - part.played);
    part.played = std::max(part.played, local);
    tween.Step(dt);
    // The part's own float sums may stop a sliver short of the end the timeline has reached.
    if (atEnd && tween.IsRunning()) tween.Kill(true);
}

float TweenSequence::NextMomentAfter(float time) const {
    float next = std::numeric_limits<float>::infinity();
    for (const Part& part : _parts) {
        if (part.start > time) next = std::min(next, part.start);
        if (part.end > time) next = std::min(next, part.end);
    }
    return next;
}

}  // namespace engine
