#pragma once

#include <string>

// Writes the whole text to a temporary file beside path and renames it over path, so readers see
// the old file or the new one, never half of it. False with error set (and no file left) on failure.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error);
