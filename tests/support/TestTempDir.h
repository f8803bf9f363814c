#pragma once

#include <string>

// A scratch folder of this test process. ctest runs tests as parallel processes, so files with
// fixed names under the shared temp folder would be written by several tests at once.
std::string TestTempDir();
