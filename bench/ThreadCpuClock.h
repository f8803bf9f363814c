#pragma once

#include <ctime>

// Processor seconds the calling thread has used: what a single-threaded piece of work costs, with the
// time it waited for a core on a busy machine left out.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}
