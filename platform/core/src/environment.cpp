/*
 * Reads an environment variable; an unset one gives an empty string.
 */
#include <platform/environment.h>

#include <cstdlib>

namespace platform {

std::string env_value(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace platform
