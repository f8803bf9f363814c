#include "support/FuzzCaseFolder.h"

#include <filesystem>

#include "support/FileContents.h"

nlohmann::json FuzzCaseFolder::Read(const std::string& file) const {
    return nlohmann::json::parse(FileContents(path + file), nullptr, false);
}

std::set<std::string> FuzzCaseFolder::Files() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(path)) files.insert(entry.path().filename());
    return files;
}
