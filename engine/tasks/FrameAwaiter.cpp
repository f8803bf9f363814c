/*
 * Parks a task on its world's scheduler, moving the condition out, so an awaiter serves one
 * suspension.
 */
#include "engine/tasks/FrameAwaiter.h"

#include "engine/tasks/TaskScheduler.h"

namespace engine {

void FrameAwaiter::await_suspend(co::coroutine_handle<> task) {
    TaskScheduler::Of(_world).Suspend(task, std::move(_ready));
}

}  // namespace engine
