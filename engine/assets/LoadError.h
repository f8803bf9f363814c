#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A scene or template that cannot be loaded. The message names the file, the object, the
// component and the field, so it can be shown to a designer as it is.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
