#pragma once

#include <string>

#include "LaunchOptions.h"
#include "engine/core/Status.h"

// Fails with why the run's outputs (--report, --trace, --chart, --screenshot, --record, --save) cannot
// be written as asked: an output that is one of the run's inputs (the scene being played, its
// navigation bake, the stage store, a window's saved park, a file of the game's assets) would destroy it, and two outputs naming one
// file would overwrite each other. Files that exist are compared by identity (device and inode, so a
// hard link or a second name through a symbolic link is caught); paths of files that do not exist yet
// are compared once made absolute and normalised.
engine::Status CheckOutputPaths(const LaunchOptions& options);

// Whether two paths name one file, by the rules above.
bool NameTheSameFile(const std::string& a, const std::string& b);
