/*
 * Runs the game binary through a shell command and gathers its exit code and output. The overload
 * taking one string splits it into pairs and hands them to the other, which builds the command,
 * waits for it and reads back the two redirected streams. Their file names differ only by process
 * id, so a later run in the same process overwrites them.
 */
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/TestTempDir.h"

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    // A quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
}  // namespace

ProgramResult RunFerrisPark(const std::vector<std::string>& arguments,
                            const std::vector<std::pair<std::string, std::string>>& environment) {
    std::string base = TestTempDir() + "/run-" + std::to_string(getpid());
    std::string command = "SDL_VIDEODRIVER=offscreen";
    // The name stays unquoted, since the shell would not take a quoted one as an assignment.
    for (const auto& [name, value] : environment) command += " " + name + "=" + Quote(value);
    // timeout(1) exits with 124 when it had to stop the program.
    command +=
        " /usr/bin/timeout -k 5 " + std::to_string(ProgramTimeLimitSeconds) + " " + Quote(FERRIS_PARK_BINARY);
    for (const std::string& argument : arguments) command += " " + Quote(argument);
    command += " >" + Quote(base + ".out") + " 2>" + Quote(base + ".err") + " </dev/null";
    int status = std::system(command.c_str());
    ProgramResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.timedOut = result.exitCode == 124;
    result.out = ReadAll(base + ".out");
    result.err = ReadAll(base + ".err");
    return result;
}

ProgramResult RunFerrisPark(const std::vector<std::string>& arguments, const std::string& environment) {
    std::vector<std::pair<std::string, std::string>> settings;
    std::istringstream words(environment);
    for (std::string word; words >> word;) {
        // Splits at the first '=', so A=b=c gives A and b=c; a word without one is skipped.
        size_t equals = word.find('=');
        if (equals != std::string::npos)
            settings.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    return RunFerrisPark(arguments, settings);
}
