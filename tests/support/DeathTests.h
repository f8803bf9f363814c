#pragma once

#include <gtest/gtest.h>

#include "engine/core/Assert.h"

// A broken precondition can only be watched stopping the program where FERRIS_ASSERT is compiled in
// and the platform can start a child process to die in (the web build's tests cannot). The plain
// and clang passes build RelWithDebInfo without assertions and skip these tests; the sanitized
// pass is a Debug build and runs them.
#ifdef GTEST_HAS_DEATH_TEST
inline constexpr bool DeathTestsRun = true;
#else
inline constexpr bool DeathTestsRun = false;
#endif

#define SKIP_UNLESS_PRECONDITIONS_STOP()                                                            \
    do {                                                                                            \
        if (!engine::AssertionsEnabled)                                                             \
            GTEST_SKIP() << "FERRIS_ASSERT is compiled out in this build; scripts/test --sanitize " \
                            "(Debug) or -DFERRIS_ASSERTIONS=ON runs this";                          \
        if (!DeathTestsRun) GTEST_SKIP() << "this platform runs no death tests";                    \
    } while (false)
