/*
 * Reads through FileContents, joining folder and file name as plain text.
 */
#include "support/FuzzCaseFolder.h"

#include <filesystem>

#include "support/FileContents.h"

nlohmann::json FuzzCaseFolder::Read(const std::string& file) const {
    // With exceptions turned off, text that does not parse gives a discarded value, which callers
    // must check for.
    return nlohmann::json::parse(Text(file), nullptr, false);
}

std::string FuzzCaseFolder::Text(const std::string& file) const {
    return FileContents(path + file);
}

std::set<std::string> FuzzCaseFolder::Files() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(path)) files.insert(entry.path().filename());
    return files;
}
