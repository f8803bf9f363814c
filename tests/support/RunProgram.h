#pragma once

#include <string>
#include <utility>
#include <vector>

// Runs the ferris-park program with arguments and collects what it printed.
struct ProgramResult {
    int exitCode = -1;  // -1 when a signal ended it
    bool timedOut = false;
    std::string out;
    std::string err;
};

// A run that takes longer than this (wall seconds) is killed and counts as a hang.
constexpr int ProgramTimeLimitSeconds = 300;

// environment: extra NAME=value settings for the program.
ProgramResult RunFerrisPark(const std::vector<std::string>& arguments,
                            const std::vector<std::pair<std::string, std::string>>& environment = {});
// The same with the settings written "NAME=value NAME2=value2".
ProgramResult RunFerrisPark(const std::vector<std::string>& arguments, const std::string& environment);
