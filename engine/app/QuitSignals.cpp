#include "engine/app/QuitSignals.h"

#include <csignal>

namespace engine {
namespace {
volatile std::sig_atomic_t s_quitSignalled = 0;

void OnQuitSignal(int) {
    s_quitSignalled = 1;
}
}  // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // The handler goes after the first signal: a second one ends the program the default way.
    action.sa_flags = SA_RESETHAND;
    // Installed before SDL starts, which then leaves them alone (it only takes default handlers).
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool QuitSignalled() {
    return s_quitSignalled != 0;
}

}  // namespace engine
