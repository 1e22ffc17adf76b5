#pragma once
// A benchmark's files go below the temporary folder, in a folder of this run's own named with the
// process id, which a benchmark keeps when it starts itself again on the market it built: two
// benchmarks run at once no longer build their markets over each other's. The run removes it when
// its benchmarks are done.
#include <platform/paths.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench {

inline std::string run_folder(const std::string& name) {
    return platform::paths::join(platform::paths::temp_dir(), name + "-" + std::to_string(::getpid()));
}

inline void remove_run_folder(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove_all(run_folder(name), ignored);
}

} // namespace bench
