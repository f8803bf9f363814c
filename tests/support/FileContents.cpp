/*
 * Copies a file's raw bytes through a string stream, without newline translation.
 */
#include "support/FileContents.h"

#include <fstream>
#include <sstream>

std::string FileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
