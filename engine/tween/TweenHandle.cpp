/*
 * Watches a tween through a weak pointer, locking it for each call so it cannot be destroyed
 * midway.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Tween.h"

namespace engine {

TweenHandle::TweenHandle(Tween& tween) : _tween(tween.weak_from_this()) {}

bool TweenHandle::IsActive() const {
    auto tween = _tween.lock();
    return tween && tween->IsRunning();
}

void TweenHandle::Kill(bool complete) {
    if (auto tween = _tween.lock()) tween->Kill(complete);
}

}  // namespace engine
