/*
 * Hands a suspended task and its wait condition to the scheduler of the task's world, or frees the
 * coroutine frame when that world has none.
 */
#include "engine/tasks/FrameAwaiter.h"

#include "engine/core/Assert.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

void FrameAwaiter::await_suspend(co::coroutine_handle<> task) {
    TaskScheduler* scheduler = TaskScheduler::Of(_world);
    FERRIS_ASSERT(scheduler != nullptr, "a task waits on the TaskScheduler of its world's frame loop");
    if (scheduler) {
        scheduler->Suspend(task, std::move(_ready));
    } else {
        task.destroy();  // nothing would ever resume it
    }
}

}  // namespace engine
