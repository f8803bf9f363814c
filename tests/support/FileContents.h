#pragma once

#include <string>

// Every byte of the file at path; empty when it cannot be read.
std::string FileContents(const std::string& path);
