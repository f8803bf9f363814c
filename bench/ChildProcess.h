#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

// Runs a program to its end and measures it from the outside: wall time from the spawn to its exit,
// the processor time it used (user and system, all its threads) and its peak resident memory. Its output goes
// where the benchmark's goes.
struct ChildProcess {
    struct Result {
        int exitCode = -1;
        double wallSeconds = 0.0;
        double cpuSeconds = 0.0;
        long peakKilobytes = 0;
    };

    static Result Run(const std::vector<std::string>& arguments) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        Result result;
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return result;
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid) return result;
        result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.peakKilobytes = usage.ru_maxrss;
        result.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        return result;
    }

    static double Seconds(const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    }

    // A program built beside the running one.
    static std::string Sibling(const std::string& name) {
        return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
    }
};
