/*
 * Prints the failed condition with its place and message, then ends the process without running
 * any destructors.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void FailAssertion(const char* condition, const char* file, int line, const char* message) {
    std::fprintf(stderr, "assertion failed: %s (%s:%d): %s\n", condition, file, line, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
