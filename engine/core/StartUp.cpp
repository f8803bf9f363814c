/*
 * Keeps one process-wide flag that EndStartUp sets for good; its relaxed accesses order no other
 * memory.
 */
#include "engine/core/StartUp.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<bool> s_startUpOver{false};
}  // namespace

bool StartUpIsOver() {
    return s_startUpOver.load(std::memory_order_relaxed);
}

void EndStartUp() {
    s_startUpOver.store(true, std::memory_order_relaxed);
}

}  // namespace engine
