#pragma once
// The library opens its database when it loads: a benchmark over a market of its own builds the
// market once with ledra-dbtool into a folder of this run's own, then starts again on it.
#include <ledra/instrument_finder.h>
#include <ledra/stock.h>
#include <ledra/stock_modify.h>

#include <platform/paths.h>

#include "run_folder.h"
#include "run_program.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

struct MarketSetup {
    const char* ready = nullptr;                                     // set in the environment once built
    std::string folder;                                              // below the temporary folder
    std::string description;                                         // ledra-dbtool's input; empty: written
    std::function<void(const std::string& path)> write_description;  // writes it when none is given
    std::function<void(const std::string& settings)> write_settings; // the settings folder's files
};

// True in the restarted program (the market is in place); false when it could not be built.
inline bool build_market_and_restart(char** argv, const MarketSetup& setup) {
    if (std::getenv(setup.ready)) return true;
    const std::string dir = run_folder(setup.folder);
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
    if (!bench::run_program({dbtool, "build", description, database})) return false;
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
    remove_run_folder(setup.folder);
    return 0;
}

// The bench market: 4,000 stocks ("10000".. "13999", named "Stock i") of random-walk prices over
// the calendar's weekdays from 1990, and, when futures is above 0, that many futures codes
// ("101" on) whose quarterly contracts trade for a year before their delivery over the last
// futures_days of the calendar. Written into the database the library has opened; 0 when done.
struct GeneratedMarket {
    int stocks = 4000;
    int days = ledra::Stock::Days;
    int futures = 0;
    int futures_days = 1024;
};

inline int generate_market(const GeneratedMarket& size) {
    using namespace ledra;
    std::vector<Date> days;
    for (Date d(1990, 1, 1); static_cast<int>(days.size()) < size.days; d = d + 1) {
        if (d.day_of_week() == 0 || d.day_of_week() == 6) continue;
        if (StockModify::new_date(d, nullptr, nullptr) < 0) return 1;
        days.push_back(d);
    }
    std::uint32_t seed = 12345;
    auto uniform = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    std::vector<P4VE> buffer(Stock::Days);
    // One instrument from the day of index from to that of index to (inclusive), its prices a
    // random walk from price.
    auto write = [&](const std::string& code, const std::string& name, Date delivery, int from, int to, double price) {
        StockNameRec names{};
        names.code = StockCode(code.c_str());
        int namepos = StockModify::select_name(names.code);
        if (namepos < 0) {
            std::snprintf(names.name, sizeof names.name, "%s", name.c_str());
            if (StockModify::insert_name(names) < 0) return 2;
            namepos = StockModify::select_name(names.code);
        }
        StockIndexRec rec{};
        rec.namepos = static_cast<std::uint16_t>(namepos);
        rec.pexp = rec.vexp = 10;
        rec.first = days[static_cast<std::size_t>(from)];
        rec.delivery = delivery;
        if (delivery) rec.last = days[static_cast<std::size_t>(to)];
        rec.unit = delivery ? 1 : 1000;
        rec.market = delivery ? 0 : 't';
        StockIndexRec* stored = StockModify::insert_static(rec);
        if (!stored) return 3;
        StockModify s;
        s.select(stored);
        const int first = Stock::datepos(days[static_cast<std::size_t>(from)]);
        const int end = Stock::datepos(days[static_cast<std::size_t>(to)]) + 1;
        for (int p = first; p < end; ++p) {
            price = std::max(10.0, std::round(price * (1 + 0.02 * (uniform() - 0.5))));
            RealP4VE day;
            day.open = day.close = price;
            day.high = price + 1;
            day.low = price - 1;
            day.volume = std::round(1000 + 9000 * uniform()) * 1000;
            day.oi = 0;
            day.exr = 0;
            s.prepare_modifier(buffer[static_cast<std::size_t>(p)], day);
        }
        if (Stock::datafile.write_price(buffer.data(), stored->slot, first, end, Stock::calendar.get_next_pos()) <= 0)
            return 4;
        return 0;
    };
    const int last = static_cast<int>(days.size()) - 1;
    for (int i = 0; i < size.stocks; ++i)
        if (int failed =
                write(std::to_string(10000 + i), "Stock " + std::to_string(i), {}, 0, last, 500 + 1000 * uniform()))
            return failed;
    // Contracts delivered on the 10th of March, June, September and December.
    const int from = std::max(0, last + 1 - size.futures_days);
    for (int f = 0; f < size.futures; ++f) {
        const double start = 10000 + 10000 * uniform();
        for (int year = days[static_cast<std::size_t>(from)].year(); year <= days.back().year() + 1; ++year)
            for (int month = 3; month <= 12; month += 3) {
                const Date delivery(year, month, 10);
                const Date opens(year - 1, month, 11);
                auto begin = std::lower_bound(days.begin() + from, days.end(), opens);
                auto end = std::upper_bound(days.begin() + from, days.end(), delivery);
                if (begin >= end) continue;
                const int a = static_cast<int>(begin - days.begin()), b = static_cast<int>(end - days.begin()) - 1;
                if (int failed = write(std::to_string(101 + f), "Futures " + std::to_string(f), delivery, a, b, start))
                    return failed;
            }
    }
    return Stock::flush_tables() < 0 ? 5 : 0;
}

// A benchmark program's main over the generated market: made once into a folder of this run's
// own (an empty database first, filled by this program started on it), then started again on it.
inline int run_on_generated_market(int argc, char** argv, const char* ready, const char* folder,
                                   const GeneratedMarket& size,
                                   const std::function<void(const std::string& settings)>& write_settings = {}) {
    const std::string filling = std::string(ready) + "_FILL";
    if (std::getenv(filling.c_str())) return generate_market(size);
    if (!std::getenv(ready)) {
        const std::string dir = run_folder(folder);
        const std::string settings = platform::paths::join(dir, "settings");
        const std::string database = platform::paths::join(dir, "market.dat");
        const std::string description = platform::paths::join(dir, "empty.desc");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(settings);
        std::ofstream(description) << "# filled by the benchmark\n";
        if (write_settings) write_settings(settings);
        setenv("STOCKDATAPATH", database.c_str(), 1);
        setenv("CORVANE_SETTINGS_DIR", settings.c_str(), 1);
        const std::string dbtool = platform::paths::join(platform::paths::program_dir(), "ledra-dbtool");
        if (!bench::run_program({dbtool, "build", description, database})) return 1;
        setenv(filling.c_str(), "1", 1);
        if (!bench::run_program({platform::paths::program_path()})) return 1;
        unsetenv(filling.c_str());
        setenv(ready, "1", 1);
        execv(platform::paths::program_path().c_str(), argv);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    remove_run_folder(folder);
    return 0;
}

// Where the library's file holds each instrument's record of one day: the offsets of the preads
// a read of that day alone makes (the instrument's price block, the day's place in its ring), one
// per instrument, but none for one whose read makes none (no such instrument, or a day outside
// its term).
inline std::vector<long> day_record_offsets(const std::vector<ledra::StockProperty>& properties, int position) {
    std::vector<long> offsets;
    if (position < 0) return offsets;
    const ledra::ScopedInstrumentFinder finder;
    const std::unique_ptr<ledra::Stock> stock(new ledra::Stock());
    const int place = (position + ledra::Stock::calendar.get_next_pos()) % ledra::Stock::Days;
    for (const ledra::StockProperty& property : properties)
        if (stock->select(property).read(position, position + 1))
            offsets.push_back(ledra::DataFile::block_offset(stock->index_rec()->slot) +
                              static_cast<long>(place) * static_cast<long>(sizeof(ledra::P4VE)));
    return offsets;
}

// The reads of a job that reads one day's record per unit, done as plainly as they can be: one
// pread of each record's bytes from the descriptor the library opened its file with.
inline void read_day_records(const std::vector<long>& offsets) {
    const int fd = ledra::Stock::datafile.fd();
    ledra::P4VE record;
    for (long offset : offsets)
        if (::pread(fd, &record, sizeof record, offset) != static_cast<ssize_t>(sizeof record)) std::abort();
    benchmark::DoNotOptimize(record);
}

} // namespace bench
