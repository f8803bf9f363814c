#pragma once

#include <string>
#include <utility>
#include <vector>

// Runs the ferris-park program with arguments and collects what it printed.
struct ProgramResult {
    int exitCode = -1;  // -1 when a signal ended it
    bool timedOut = false;
    std::string out;
    std::string err;
};

// A run that opens a display: its GL driver keeps allocations to the end, which leak checks in
// sanitizer builds leave out. "NAME=value", as the second RunFerrisPark takes it.
inline constexpr const char* DisplayEnvironment =
    "LSAN_OPTIONS=suppressions=" FERRIS_ASSET_DIR "/../tests/support/lsan-sdl.supp:print_suppressions=0";

// A run that takes longer than this (wall seconds) is killed and counts as a hang.
constexpr int ProgramTimeLimitSeconds = 300;

// environment: extra NAME=value settings for the program.
ProgramResult RunFerrisPark(const std::vector<std::string>& arguments,
                            const std::vector<std::pair<std::string, std::string>>& environment = {});
// The same with the settings written "NAME=value NAME2=value2".
ProgramResult RunFerrisPark(const std::vector<std::string>& arguments, const std::string& environment);
// Settings written "NAME=value NAME2=value2", as pairs.
std::vector<std::pair<std::string, std::string>> EnvironmentSettings(const std::string& environment);

// A ferris-park program started in the background with the settings RunFerrisPark uses; killed
// when this goes while it still runs.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::pair<std::string, std::string>>& environment = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    void Signal(int signal) const;
    // Waits at most `seconds` for the program to end; timedOut (and killed) when it did not.
    // termSignal is the signal that ended it, or 0.
    ProgramResult Wait(double seconds);
    int TermSignal() const { return _termSignal; }

private:
    int _pid = -1;
    int _termSignal = 0;
    std::string _base;
};
