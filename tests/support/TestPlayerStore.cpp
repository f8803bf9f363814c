#include "support/TestPlayerStore.h"

#include <cstdlib>
#include <string>

#include "support/TestTempDir.h"

void UseTestPlayerStore() {
    static const std::string dir = TestTempDir() + "/player-store";
    setenv("FERRIS_PARK_DATA", dir.c_str(), 1);
}

namespace {

// Before any test runs, unless the caller named a store (the web run does).
const bool g_storeChosen = [] {
    if (const char* named = std::getenv("FERRIS_PARK_DATA"); !named || !*named) UseTestPlayerStore();
    return true;
}();

}  // namespace
