#pragma once

#include <gtest/gtest.h>

#include "engine/core/Assert.h"

// A broken precondition can only be watched stopping the program where FERRIS_ASSERT is compiled in
// and the platform can start a child process to die in (the web build's tests cannot).
#ifdef GTEST_HAS_DEATH_TEST
inline constexpr bool DeathTestsRun = true;
#else
inline constexpr bool DeathTestsRun = false;
#endif

#define SKIP_UNLESS_PRECONDITIONS_STOP()                                                               \
    do {                                                                                               \
        if (!engine::AssertionsEnabled) GTEST_SKIP() << "FERRIS_ASSERT is compiled out in this build"; \
        if (!DeathTestsRun) GTEST_SKIP() << "this platform runs no death tests";                       \
    } while (false)
