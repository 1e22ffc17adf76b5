#pragma once
// A value of the process's environment.
#include <string>

namespace platform {

// The variable's value; empty when it is not set (or set to nothing).
std::string env_value(const char* name);

} // namespace platform
