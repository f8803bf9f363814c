#pragma once

#include <string>
#include <vector>

// Runs the ferris-park program with arguments and collects what it printed.
struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// environment: extra "NAME=value" settings for the program, e.g. a PATH without some tool.
ProgramResult RunFerrisPark(const std::vector<std::string>& arguments, const std::string& environment = "");
