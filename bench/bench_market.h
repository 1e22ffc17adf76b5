#pragma once
// The library opens its database when it loads: a benchmark over a market of its own builds the
// market once with ledra-dbtool into a folder of this run's own, then starts again on it.
#include <platform/paths.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

struct MarketSetup {
    const char* ready = nullptr;                                  // set in the environment once built
    std::string folder;                                           // below the temporary folder
    std::string description;                                      // ledra-dbtool's input; empty: written
    std::function<void(const std::string& path)> write_description;  // writes it when none is given
    std::function<void(const std::string& settings)> write_settings;  // the settings folder's files
};

// True in the restarted program (the market is in place); false when it could not be built.
inline bool build_market_and_restart(char** argv, const MarketSetup& setup) {
    if (std::getenv(setup.ready)) return true;
    const std::string dir = platform::paths::join(platform::paths::temp_dir(), setup.folder);
    const std::string settings = platform::paths::join(dir, "settings");
    const std::string database = platform::paths::join(dir, "market.dat");
    std::string description = setup.description;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(settings);
    if (description.empty()) {
        description = platform::paths::join(dir, "market.desc");
        setup.write_description(description);
    }
    if (setup.write_settings) setup.write_settings(settings);
    const std::string dbtool = platform::paths::join(platform::paths::program_dir(), "ledra-dbtool");
    const pid_t pid = fork();
    if (pid == 0) {
        execl(dbtool.c_str(), dbtool.c_str(), "build", description.c_str(), database.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    setenv("STOCKDATAPATH", database.c_str(), 1);
    setenv("CORVANE_SETTINGS_DIR", settings.c_str(), 1);
    setenv(setup.ready, "1", 1);
    execv(platform::paths::program_path().c_str(), argv);
    return false;
}

// A benchmark program's main over a market of its own: builds it, starts again on it, runs.
inline int run_on_market(int argc, char** argv, const MarketSetup& setup) {
    if (!build_market_and_restart(argv, setup)) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
