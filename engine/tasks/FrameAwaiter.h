#pragma once

#include <functional>

#include "engine/tasks/Coroutine.h"

namespace engine {

class World;

// What a task co_awaits, made by the functions in Waits.h: suspends the task on the world's
// TaskScheduler until `ready` holds. With `mayPassAtOnce`, a condition that already holds lets the task go on
// without suspending.
class FrameAwaiter {
public:
    FrameAwaiter(World& world, std::function<bool()> ready, bool mayPassAtOnce)
        : _world(world), _ready(std::move(ready)), _mayPassAtOnce(mayPassAtOnce) {}

    bool await_ready() const { return _mayPassAtOnce && _ready(); }
    void await_suspend(co::coroutine_handle<> task);
    void await_resume() const noexcept {}

private:
    World& _world;
    std::function<bool()> _ready;
    bool _mayPassAtOnce;
};

}  // namespace engine
