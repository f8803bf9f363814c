/*
 * Fills the sibling file in an inner scope and then renames it; both failure paths delete it and
 * give the same message.
 */
#include "AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text;
        if (!out.flush()) {
            error = path + ": cannot be written";
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The scope above has closed the stream by now; some platforms refuse to rename an open file.
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        error = path + ": cannot be written";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
