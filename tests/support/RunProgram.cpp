/*
 * Runs the game's binary as a child process, with its output sent to files in the test's temporary
 * folder, and returns exit code and text. RunFerrisPark goes through the shell and blocks until
 * the program ends. RunningProgram forks by itself, so a test can signal the program while it runs
 * and then collect it with Wait, once.
 */
#include "support/RunProgram.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/TestTempDir.h"

namespace {
// A file that cannot be opened reads as empty text.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
}  // namespace

ProgramResult RunFerrisPark(const std::vector<std::string>& arguments,
                            const std::vector<std::pair<std::string, std::string>>& environment) {
    // The process id keeps test processes apart; calls within one process reuse the files, which
    // are read before returning.
    std::string base = TestTempDir() + "/run-" + std::to_string(getpid());
    std::string command = "SDL_VIDEODRIVER=offscreen";
    // Only the value is quoted, so the name must be a plain variable name.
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

// Splits at white space, so a value cannot contain any. The first equals sign divides: A=b=c gives
// A and b=c. Words without one are dropped.
std::vector<std::pair<std::string, std::string>> EnvironmentSettings(const std::string& environment) {
    std::vector<std::pair<std::string, std::string>> settings;
    std::istringstream words(environment);
    for (std::string word; words >> word;) {
        size_t equals = word.find('=');
        if (equals != std::string::npos)
            settings.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    return settings;
}

ProgramResult RunFerrisPark(const std::vector<std::string>& arguments, const std::string& environment) {
    return RunFerrisPark(arguments, EnvironmentSettings(environment));
}

namespace {
int s_started = 0;
}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& arguments,
                               const std::vector<std::pair<std::string, std::string>>& environment) {
    // The counter gives programs started by the same test process files of their own.
    _base = TestTempDir() + "/started-" + std::to_string(getpid()) + "-" + std::to_string(s_started++);
    // Everything the child needs is made before the fork: it only redirects and execs.
    std::vector<std::string> settings = {"SDL_VIDEODRIVER=offscreen"};
    for (const auto& [name, value] : environment) settings.push_back(name + "=" + value);
    // Inherited variables come last, since getenv usually finds the first of two equal names.
    for (char** variable = environ; *variable; ++variable) settings.emplace_back(*variable);
    std::vector<char*> envp, argv = {const_cast<char*>(FERRIS_PARK_BINARY)};
    for (std::string& setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);
    // A copy, as execve wants writable strings; argv points into it, so it must not change
    // afterwards.
    std::vector<std::string> words = arguments;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string out = _base + ".out", err = _base + ".err";
    _pid = fork();
    if (_pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        execve(FERRIS_PARK_BINARY, argv.data(), envp.data());
        // Reached only when execve failed. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
}

RunningProgram::~RunningProgram() {
    // Wait sets the id to -1, so only a program never waited for is killed and reaped here.
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
}

void RunningProgram::Signal(int signal) const {
    // Without the check, an id of -1 would signal every process the test may reach.
    if (_pid > 0) kill(_pid, signal);
}

ProgramResult RunningProgram::Wait(double seconds) {
    ProgramResult result;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs.
    while (_pid > 0 && waitpid(_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            result.timedOut = true;
            kill(_pid, SIGKILL);
            // Reaps the killed child, so the result has exit code -1 and the signal SIGKILL.
            waitpid(_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Once reaped, the id may go to another process, so it is forgotten.
    _pid = -1;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    _termSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = ReadAll(_base + ".out");
    result.err = ReadAll(_base + ".err");
    return result;
}
