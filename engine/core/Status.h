#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Assert.h"

namespace engine {

// How a fallible call ends: fine, or failed with one line a person can read ("cannot write
// 'r.json': No such file or directory"). Load errors are the exception: they are thrown as
// LoadError, which names the file, object, component and field.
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
