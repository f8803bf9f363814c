#pragma once

#include <functional>
#include <string>

// Runs check in a forked child with the rights of an ordinary user (as user "nobody" when the
// tests run as root, who may read and write anything), so permission faults can be tried. Returns
// what check returned: empty when all was as expected, else what was not.
std::string RunUnprivileged(const std::function<std::string()>& check);
