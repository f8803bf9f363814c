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
    // The lists of the last frame are reused, so a steady frame allocates nothing here.
    std::vector<Waiting> due = std::move(_spareDue);
    due.clear();
    due.swap(_waiting);
    std::vector<Waiting> still = std::move(_spareStill);
    still.clear();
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
    _waiting.clear();
    _waiting.swap(still);
    due.clear();
    _spareDue = std::move(due);
    _spareStill = std::move(still);
}

}  // namespace engine
