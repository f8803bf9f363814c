#pragma once

#include <string>

#include "engine/core/Status.h"

namespace engine {

// Reads the whole of a regular file. A FIFO, a device (/dev/zero), a socket or a folder is refused
// without being read, so an input can neither block the start nor fill the memory. Fails with the
// reason it could not be read ("PATH: cannot be read: a FIFO, not a regular file").
Result<std::string> ReadRegularFile(const std::string& path);

}  // namespace engine
