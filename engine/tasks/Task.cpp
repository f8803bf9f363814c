/*
 * Reports an exception that escapes a task on stderr, then terminates the program.
 */
#include "engine/tasks/Task.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "engine/core/MessageText.h"

namespace engine {

void Task::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrows the exception being handled so that the catch clauses can tell its type.
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "uncaught exception in a task: %s\n", EscapeForMessage(e.what()).c_str());
    } catch (...) {
        std::fprintf(stderr, "uncaught exception in a task\n");
    }
    std::terminate();
}

}  // namespace engine
