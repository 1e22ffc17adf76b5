#pragma once
// What the README's teletext steps and the shipped capture say, for the tests that follow them:
// the tuner's command line as README prints it, and the prices of the capture's page.
#include <platform/paths.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cormoji_readme {

inline std::string source_dir() {
    const char* dir = std::getenv("CORVANE_SOURCE_DIR");
    return dir ? dir : "";
}

// The words of README's line that runs corvane-sim-tuner, from its program on, up to a "&" or a
// comment.
inline std::vector<std::string> readme_tuner_command() {
    std::ifstream readme(platform::paths::join(source_dir(), "README.md"));
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("    ", 0) != 0 || line.find("bin/corvane-sim-tuner ") == std::string::npos) continue;
        std::istringstream words(line);
        std::vector<std::string> command;
        for (std::string word; words >> word && word != "&" && word[0] != '#';)
            command.push_back(word);
        return command;
    }
    return {};
}

struct PageRecord {
    const char* name; // as the page names it
    const char* code; // as README answers it
    double open, high, low, close, volume;
};

// The page of testing/teletext/demo_capture.txt: 2006-01-04, volumes as the page prints them.
inline const PageRecord kPage[] = {
    {"東洋電機", "1301", 1010, 1030, 1000, 1020, 12.05},
    {"日本製薬", "1328", 2405, 2450, 2390, 2440, 3.2},
    {"大和化学", "1355", 587, 598, 585, 596, 41.7},
};

inline double decoded(std::uint32_t mantissa, int code) {
    return mantissa * std::pow(10.0, code - 5);
}

} // namespace cormoji_readme
