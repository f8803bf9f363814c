#pragma once

#include <string>
#include <vector>

// Runs the ferris-park program with arguments and collects what it printed.
struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProgramResult RunFerrisPark(const std::vector<std::string>& arguments);
