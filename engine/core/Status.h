#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Assert.h"

// How the engine fails: one way per kind of fault.
//
// - A runtime failure, something the caller can meet in a correct program (a file that cannot be
//   written, a GL driver that refuses a shader, a file changed behind the tuning panel's back),
//   comes back as a Status or a Result<T>: fine, or one line a person can read.
// - Content that cannot be loaded (a scene, template or sound recipe file) is thrown as LoadError,
//   whose message names the file, the object, the component and the field. Loading is the only
//   engine work that throws, and the program's edge (the command line, the scene tools, the panel)
//   catches it.
// - A programmer error, a broken precondition of an engine call (a handle or component of another
//   world, a destroyed object, a call in the wrong phase, a missing system that the call needs),
//   stops at FERRIS_ASSERT where it is checked. With assertions compiled out the call does the
//   safest nothing it can, but the program is already wrong.
//
// The game may throw where its own rules say so; the engine does not throw anything else.

namespace engine {

// How a fallible call ends: fine, or failed with one line a person can read ("cannot write
// 'r.json': No such file or directory").
class [[nodiscard]] Status {
public:
    Status() = default;  // fine
    static Status Ok() { return {}; }
    static Status Fail(std::string error) {
        Status failed;
        failed._failed = true;
        failed._error = std::move(error);
        return failed;
    }

    bool IsOk() const { return !_failed; }
    explicit operator bool() const { return IsOk(); }
    // Empty when fine.
    const std::string& Error() const { return _error; }

private:
    bool _failed = false;
    std::string _error;
};

// A value, or the one-line reason there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : _value(std::move(value)) {}
    // From a failed Status: `return Status::Fail("...");`.
    Result(Status failure) : _failure(std::move(failure)) {
        FERRIS_ASSERT(!_failure.IsOk(), "a Result without a value needs a failed Status");
    }

    bool IsOk() const { return _value.has_value(); }
    explicit operator bool() const { return IsOk(); }
    const std::string& Error() const { return _failure.Error(); }
    Status ToStatus() const { return IsOk() ? Status::Ok() : _failure; }

    // Requires IsOk().
    T& Value() & { return Checked(); }
    const T& Value() const& { return Checked(); }
    T&& Value() && { return std::move(Checked()); }
    T* operator->() { return &Checked(); }
    const T* operator->() const { return &Checked(); }
    T& operator*() & { return Checked(); }
    const T& operator*() const& { return Checked(); }

private:
    T& Checked() {
        FERRIS_ASSERT(_value.has_value(), "the value of a failed Result was read");
        return *_value;
    }
    const T& Checked() const {
        FERRIS_ASSERT(_value.has_value(), "the value of a failed Result was read");
        return *_value;
    }

    std::optional<T> _value;
    Status _failure;
};

}  // namespace engine
