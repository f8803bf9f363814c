#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>

// A folder of inputs a fuzzer once failed on, kept as regression cases and as its seeds.
struct FuzzCaseFolder {
    std::string path;  // ends in '/'

    // The case's document; discarded when it is missing or not JSON.
    nlohmann::json Read(const std::string& file) const;
    // The case's text as it is; empty when it is missing.
    std::string Text(const std::string& file) const;
    // The names of every file in it, so a case dropped in without its expectation shows.
    std::set<std::string> Files() const;
};
