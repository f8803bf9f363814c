#pragma once

#include <string>

namespace engine {

// Reads the whole of a regular file. A FIFO, a device (/dev/zero), a socket or a folder is refused
// without being read, so an input can neither block the start nor fill the memory. Returns the
// reason it could not be read ("PATH: cannot be read: a FIFO, not a regular file"), or empty.
std::string ReadRegularFile(const std::string& path, std::string& bytes);

}  // namespace engine
