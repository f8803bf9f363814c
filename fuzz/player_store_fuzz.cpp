#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "JsonFuzzInput.h"
#include "SavedParkTrial.h"
#include "StageStoreTrial.h"
#include "game/GameComponents.h"

// Feeds each input to what the game reads of the player's own files: the stage store, as the
// store's text, and the saved park, as park.json, rebuilt in the shipped main scene and played
// for a few frames when it fits the scene.
namespace {
std::string trialFolder;
std::unique_ptr<StageStoreTrial> store;
std::unique_ptr<SavedParkTrial> save;

void RemoveTrialFolder() {
    save.reset();
    std::error_code ignored;
    std::filesystem::remove_all(trialFolder, ignored);
}

// A fuzzer that stopped at a fault or was killed (fork mode stops its jobs so) left its folder.
void RemoveFoldersOfDeadFuzzers(const std::filesystem::path& base) {
    const std::string prefix = "player-store-fuzz-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + prefix.size()));
        std::error_code ignored;
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ignored);
    }
}

[[noreturn]] void Fault(const char* what, const std::string& fault) {
    std::fprintf(stderr, "%s: %s\n", what, fault.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    RegisterGameComponents();
    // A folder of this process's own (fork mode runs several), in memory where there is one: every
    // input is written, read and set aside there.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    RemoveFoldersOfDeadFuzzers(base);
    trialFolder = (base / ("player-store-fuzz-" + std::to_string(::getpid()))).string();
    store = std::make_unique<StageStoreTrial>(trialFolder + "/store");
    save =
        std::make_unique<SavedParkTrial>(FERRIS_ASSET_DIR "/scenes/Main.scene.json", trialFolder + "/save");
    std::atexit(RemoveTrialFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const StageStoreTrial::Outcome stored = store->Run(text); !stored.fault.empty())
        Fault("stage store", stored.fault);
    if (const SavedParkTrial::Outcome restored = save->Run(text); !restored.fault.empty())
        Fault("saved park", restored.fault);
    return 0;
}

// Saves are JSON and mostly edited as such; the store's lines get libFuzzer's byte mutations.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    return fuzz::MutateJson(data, size, maxSize, seed);
}
