#pragma once

#include <string>

#include "engine/core/Status.h"

namespace engine {

// Moves what is at path (a damaged file, or a FIFO, folder or link where a file belongs) to a new
// name beside it, path + suffix, then path + suffix + ".2", ".3", ..., never over an earlier copy.
// The new name, or why nothing was moved ("Read-only file system").
Result<std::string> SetAsideFile(const std::string& path, const std::string& suffix);

}  // namespace engine
