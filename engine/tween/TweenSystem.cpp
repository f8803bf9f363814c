#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {
bool Ended(const std::shared_ptr<Tween>& tween) {
    return !tween->IsRunning();
}
}  // namespace

TweenSystem::TweenSystem() = default;

TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Of(const World& world) {
    return world.FindSystem<TweenSystem>();
}

void TweenSystem::Advance(TweenUpdate update, float dt) {
    AdmitPending(update);
    // Callbacks may make tweens (they go to _pending) or stop them (a state change), never
    // reshape _tweens, so plain indexing is safe.
    for (size_t i = 0; i < _tweens.size(); ++i) {
        Tween& tween = *_tweens[i];
        if (tween.UpdateType() != update || tween._nested) continue;
        float left = dt;
        tween.Step(left);
    }
    // Swept after the loop, because erasing inside it would shift the indexes still to be visited.
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return Ended(t) || t->_nested; });
}

void TweenSystem::AdmitPending(TweenUpdate update) {
    // Live tweens of the other clock stay in front; the rest move to the back, both in creation
    // order. In a Frame step, pending A (Frame), B (FixedStep), C (Frame) leaves B waiting and
    // admits A, then C.
    auto waiting =
        std::stable_partition(_pending.begin(), _pending.end(), [&](const std::shared_ptr<Tween>& t) {
            return t->UpdateType() != update && !t->_nested && !Ended(t);
        });
    for (auto it = waiting; it != _pending.end(); ++it) {
        if ((*it)->_nested || Ended(*it)) continue;
        (*it)->_taken = true;
        _tweens.push_back(std::move(*it));
    }
    _pending.erase(waiting, _pending.end());
}

void TweenSystem::KillAll(const Transform& transform, bool complete) {
    // A part of a sequence is not collected itself, but its sequence is, through Targets, so the
    // whole sequence is killed.
    std::vector<std::shared_ptr<Tween>> found;
    for (auto* list : {&_tweens, &_pending})
        for (auto& tween : *list)
            if (!tween->_nested && tween->IsRunning() && tween->Targets(transform)) found.push_back(tween);
    // Completing may run callbacks that make or stop other tweens; the snapshot keeps this safe.
    for (auto& tween : found) tween->Kill(complete);
}

size_t TweenSystem::RunningCount() const {
    auto running = [](const std::shared_ptr<Tween>& t) { return t->IsRunning() && !t->_nested; };
    return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(), running) +
                               std::count_if(_pending.begin(), _pending.end(), running));
}

}  // namespace engine
