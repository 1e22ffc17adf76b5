#pragma once
// The command line of the search tool.
#include <iosfwd>
#include <string>

namespace sievescan {

enum MarketCode { all = 0, japan = 1, japan_ex_jq = 2, tse = 3, us = 4, china = 5, hk = 6 };

struct SievescanOptions {
    static constexpr int MaxSweep = 10;
    static constexpr std::size_t MaxNameLength = 255;

    std::string program_path;
    std::string profit_log_path = "profit_log";
    int first = -1; // calendar position, -1 unset
    int end = -1;   // one past the last position, -1 unset
    int skip = 1;
    bool inspection = false;
    MarketCode market = all;
    std::string list_path;
    std::string variable;
    signed char sort = 0;
    bool with_names = true;
    bool quiet = false;
    bool sweep_set = false;
    int sweep_index = 0;
    float sweep_values[MaxSweep] = {};
    int sweep_count = 0;
};

// Reads argv (options first, then the program path) with the library's getopt, then applies the
// defaults of the mode. false on any error (getopt has then reported an unknown option itself).
// Needs the library's calendar for dates.
[[nodiscard]] bool parse_command_line(int argc, char** argv, SievescanOptions& options);

// "Usage: " + argv0 and the option summary.
void write_usage(std::ostream& os, const char* argv0);

} // namespace sievescan
