/*
 * Turns the command line into a filled SievescanOptions and prints the usage text.
 * parse_command_line handles the two flags without arguments itself and hands the other options to
 * read_option, which passes the longer formats on to small readers. Options take effect in the
 * order given, so a later one overwrites fields it shares with an earlier one. Defaults that
 * depend on the mode are applied only after the last option, once it is known whether dates were
 * given.
 */
#include "sievescan_options.h"

#include <ledra/date.h>
#include <ledra/getopt.h>
#include <ledra/stock.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>

namespace sievescan {

namespace {

// Indexed by MarketCode: the position of a name is cast to the enum, so order and count must match
// it and the loop in read_option.
const char* const MarketNames[] = {"all", "Japan", "Japan-ex-JQ", "TSE", "US", "China", "HK"};

bool read_date(const char* text, ledra::Date& date) {
    date = ledra::Date(text);
    return static_cast<bool>(date);
}

// Nothing is written to the options until the whole text has parsed, so a refused argument leaves
// them unchanged.
bool read_sweep(const char* text, SievescanOptions& o) {
    std::istringstream is(text);
    std::string name;
    // Without a colon getline stops at the end of the text and sets eof, so a bare name is
    // refused.
    if (!std::getline(is, name, ':') || is.eof()) return false;
    if (name.size() > SievescanOptions::MaxNameLength) return false;
    int index = 0;
    float low = 0, high = 0;
    if (!(is >> index)) return false;
    is.get();
    if (!(is >> low)) return false;
    is.get();
    if (!(is >> high)) return false;
    float values[9];
    int n = ledra::Stock::logarithmic_grids(values, 9, low, high, 1.0f, false);
    if (n < 0) n = 0;
    // Nine grid values at most leave the tenth slot of sweep_values (MaxSweep) for the maximum
    // appended below.
    if (n > 9) n = 9;
    for (int k = 0; k < n; ++k)
        o.sweep_values[k] = values[k];
    // Every sweep has at least one value: with no grid value there is max alone.
    if (n == 0 || high > values[0]) o.sweep_values[n++] = high;
    o.sweep_count = n;
    o.sweep_index = index;
    o.sweep_set = true;
    o.variable = name;
    return true;
}

// "-volume" gives sort -1 and variable "volume"; no sign counts as "+". A lone sign leaves the
// name empty, which the usage text describes as sorting by code.
bool read_order(const char* text, SievescanOptions& o) {
    const char* name = text;
    signed char direction = 1;
    if (*name == '+') {
        ++name;
    } else if (*name == '-') {
        direction = -1;
        ++name;
    }
    if (std::strlen(name) > SievescanOptions::MaxNameLength) return false;
    o.sort = direction;
    o.variable = name;
    return true;
}

bool read_skip(const char* text, int& skip) {
    // strtol reports overflow only through errno, which it never clears itself. Text without
    // digits yields 0 and fails the range test.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // A skip below 1 would never move the walk forward.
    if (errno || value < 1 || value > INT_MAX) return false;
    skip = static_cast<int>(value);
    return true;
}

bool read_option(int c, const char* arg, SievescanOptions& o) {
    if (!arg) return false;
    ledra::Date date;
    switch (c) {
    case 'b': {
        if (!read_date(arg, date)) return false;
        int pos = ledra::Stock::datepos_eq_or_next(date);
        if (pos < 0) return false;
        o.first = pos;
        o.inspection = true;
        return true;
    }
    case 'e': {
        if (!read_date(arg, date)) return false;
        int pos = ledra::Stock::datepos_eq_or_prev(date);
        if (pos < 0) return false;
        // The range is half-open: a last day at position 100 is stored as end 101.
        o.end = pos + 1;
        o.inspection = true;
        return true;
    }
    case 'd': {
        if (!read_date(arg, date)) return false;
        int pos = ledra::Stock::datepos(date);
        if (pos < 0) return false;
        o.first = pos;
        o.end = pos + 1;
        // The last of -b, -d and -e decides the mode.
        o.inspection = false;
        return true;
    }
    case 'm':
        for (int k = 0; k < 7; ++k) {
            if (std::strcmp(arg, MarketNames[k]) == 0) {
                o.market = static_cast<MarketCode>(k);
                return true;
            }
        }
        // The comparison is case-sensitive, so "us" is taken as a list path, as is "-".
        o.list_path = arg;
        return true;
    case 'o':
        o.profit_log_path = arg;
        return true;
    case 'O':
        return read_order(arg, o);
    case 's':
        return read_skip(arg, o.skip);
    case 'V':
        return read_sweep(arg, o);
    }
    return false;
}

} // namespace

void write_usage(std::ostream& os, const char* argv0) {
    os << "Usage: " << argv0
       << " [options] SV_path\n"
          "\n"
          "Options:\n"
          "  -b yy/mm/dd\n"
          "        inspect from the date\n"
          "  -d yy/mm/dd\n"
          "        search the date\n"
          "  -e yy/mm/dd\n"
          "        inspect to the date\n"
          "  -m market\n"
          "        specify market to search for: all, Japan, Japan-ex-JQ,\n"
          "        TSE, US, China or HK.\n"
          "        Market can be a file name of a text file including\n"
          "        tab-separated code, delivery and strike price.\n"
          "        It's read from stdin if the file name is -.\n"
          "  -n    suppress stock name\n"
          "  -o path\n"
          "        change the path name of profit_log, - to stdout\n"
          "  -O [+-][var_name]\n"
          "        sort result upword/downward by value of var_name, or code\n"
          "  -q    quiet, suppress showing progress\n"
          "  -s skip_factor\n"
          "        skip every skip_factor names to debug\n"
          "  -V var_name:argc:min:max\n"
          "        optimize varying argc-th argument of var_name from min to\n"
          "        max\n";
}

bool parse_command_line(int argc, char** argv, SievescanOptions& o) {
    ledra::optind = 0;
    ledra::opterr = 1;
    int c;
    while ((c = ledra::getopt(argc, argv, "b:e:d:m:no:O:qs:V:")) != -1) {
        switch (c) {
        case 'n':
            o.with_names = false;
            break;
        case 'q':
            o.quiet = true;
            break;
        default:
            if (c == '?' || !read_option(c, ledra::optarg, o)) return false;
        }
    }
    // Exactly one operand must remain: "tool -s 5 prog" has argc 4 and ends with optind 3.
    if (ledra::optind != argc - 1) return false;
    o.program_path = argv[ledra::optind];
    // A variable to optimise needs the argument and values that only -V gives.
    if (o.inspection && !o.variable.empty() && !o.sweep_set) return false;
    if (o.inspection) {
        if (o.first < 0) o.first = 0;
        if (o.end < 0) o.end = ledra::Stock::Days;
    } else if (o.first < 0) {
        // With no date given, the search covers the last calendar day alone: with 1000 days, first
        // is 999 and end 1000.
        o.first = ledra::Stock::Days - 1;
        o.end = ledra::Stock::Days;
    }
    return true;
}

} // namespace sievescan
