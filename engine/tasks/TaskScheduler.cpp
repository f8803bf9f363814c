#include "engine/tasks/TaskScheduler.h"

#include <algorithm>
#include <iterator>

#include "engine/core/World.h"

namespace engine {
TaskScheduler::TaskScheduler() = default;

TaskScheduler::~TaskScheduler() {
    // A frame's locals may start a task of their own as they go; it suspends here and is drained too.
    while (!_waiting.empty()) {
        co::coroutine_handle<> task = _waiting.back().task;
        _waiting.pop_back();
        task.destroy();
    }
}

TaskScheduler* TaskScheduler::Of(const World& world) {
    return world.FindSystem<TaskScheduler>();
}

void TaskScheduler::Suspend(co::coroutine_handle<> task, std::function<bool()> ready) {
    _waiting.push_back({task, std::move(ready)});
}

void TaskScheduler::LateFrame(float) {
    std::vector<Waiting> due;
    due.swap(_waiting);
    std::vector<Waiting> still;
    for (Waiting& waiting : due) {
        if (waiting.ready()) {
            waiting.task.resume();
        } else {
            still.push_back(std::move(waiting));
        }
    }
    // Those suspended during this pass go after the ones that kept waiting.
    still.insert(still.end(), std::make_move_iterator(_waiting.begin()),
                 std::make_move_iterator(_waiting.end()));
    _waiting = std::move(still);
}

}  // namespace engine
