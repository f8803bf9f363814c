#pragma once

#include <functional>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/tasks/Coroutine.h"

namespace engine {

class World;

// Resumes suspended tasks in LateFrame, each once its condition holds. Conditions are tested once
// per frame, in the order the tasks suspended; a task that suspends again while being resumed is
// tested from the next frame on. Destroying the scheduler destroys every suspended task frame.
class TaskScheduler : public FrameSystem {
public:
    TaskScheduler();
    ~TaskScheduler() override;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler in the world's frame loop, that awaits suspend on, or null.
    static TaskScheduler* Of(const World& world);

    void LateFrame(float dt) override;

    void Suspend(co::coroutine_handle<> task, std::function<bool()> ready);
    size_t SuspendedCount() const { return _waiting.size(); }

private:
    struct Waiting {
        co::coroutine_handle<> task;
        std::function<bool()> ready;
    };

    std::vector<Waiting> _waiting;
    // Emptied lists of the last frame, kept for their room.
    std::vector<Waiting> _spareDue;
    std::vector<Waiting> _spareStill;
};

}  // namespace engine
