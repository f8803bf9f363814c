#pragma once

#include <string>

// A scratch folder of this test process. ctest runs tests as parallel processes, so files with
// fixed names under the shared temp folder would be written by several tests at once. The folder
// and what is left in it are removed when the process ends.
std::string TestTempDir();
