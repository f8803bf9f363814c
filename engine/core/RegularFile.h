#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Status.h"

namespace engine {

// The most an input of the program may hold, far above any real scene, template, recipe file or
// bake; callers with smaller inputs (the player's store, fonts) pass their own limit.
constexpr size_t MaxInputBytes = size_t{64} << 20;

// Reads the whole of a regular file of at most maxBytes. A FIFO, a device (/dev/zero), a socket or a
// folder is refused without being read, so an input can neither block the start nor fill the
// memory, and so is a larger file (a sparse 1 TB one too), before anything is allocated. Fails with
// the reason it could not be read ("PATH: cannot be read: a FIFO, not a regular file", "PATH: cannot
// be read: larger than the 64 MB an input may hold").
Result<std::string> ReadRegularFile(const std::string& path, size_t maxBytes = MaxInputBytes);

// The refusal of a file over its limit, for readers that find out by themselves.
std::string TooLargeMessage(const std::string& path, size_t maxBytes);
// A failure of ReadRegularFile without the path it begins with, for a line that names the file
// its own way ("cannot be read (Permission denied)").
std::string ReadFailureReason(const std::string& error, const std::string& path);

}  // namespace engine
