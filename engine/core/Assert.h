#pragma once

// Preconditions the code documents and relies on. A broken one stops the program at its cause, with
// the condition, where it was checked and why it matters, instead of as a null dereference or a
// silently wrong result later. Checked in Debug, sanitizer and fuzz builds and wherever CMake's
// FERRIS_ASSERTIONS is on; elsewhere the condition is compiled but never evaluated, so it may not
// have side effects.
//
//     FERRIS_ASSERT(index < Count(), "the gondola index is out of range");

namespace engine {

#if defined(FERRIS_ASSERTIONS_ON)
inline constexpr bool AssertionsEnabled = true;
#else
inline constexpr bool AssertionsEnabled = false;
#endif

// Writes "assertion failed: CONDITION (FILE:LINE): MESSAGE" to stderr and aborts.
[[noreturn]] void FailAssertion(const char* condition, const char* file, int line, const char* message);

}  // namespace engine

#if defined(FERRIS_ASSERTIONS_ON)
#define FERRIS_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::FailAssertion(#condition, __FILE__, __LINE__, (message)))
#else
#define FERRIS_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)) + sizeof(message))
#endif
