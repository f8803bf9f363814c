#pragma once

#include "engine/tasks/Coroutine.h"

namespace engine {

// Return type of a fire-and-forget coroutine on the frame loop. Calling it runs the body at once
// up to its first co_await (WaitSeconds, WaitUntil, NextFrame); the TaskScheduler resumes it from
// there. Nobody awaits or cancels a task. When the scheduler goes (scene teardown, end of a test)
// the suspended frame is destroyed, its locals with it, and the body does not run on.
//
// A task outlives whatever it looks at between waits, so it holds Refs and checks them after
// each wait. A capturing lambda keeps its captures in the lambda object, not in the frame: pass
// what the task needs as parameters.
class Task {
public:
    struct promise_type {
        Task get_return_object() noexcept { return {}; }
        co::suspend_never initial_suspend() noexcept { return {}; }
        // The frame frees itself when the body ends.
        co::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Nothing awaits a task to hand an exception to, so one that escapes ends the program.
        [[noreturn]] void unhandled_exception() noexcept;
    };
};

}  // namespace engine
