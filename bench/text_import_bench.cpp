// The data manager's price-text import, each figure next to its goal: a generated dated file of
// 2.4 million lines (4,000 stocks over 600 trading days, one day's market after the other, as
// daily files put together give) imported into a database of those stocks, through the same run
// the menu command starts. lines_per_s against goal_lines_per_s; peak_rss_mb is the process's
// whole peak (the database tables and the benchmark's own file text before the run included),
// rss_growth_mb what the import added to it: it stays bounded by a line, not by the file.
// cpu_lines_per_s divides by the processor time the run took instead of the wall clock.
//
// The database and the file are made once per run in a private temporary folder.
#include "engine/progress_sink.h"
#include "engine/text_updater.h"

#include <ledra/stock_modify.h>

#include <platform/paths.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace ledra;

namespace {

constexpr int Stocks = 4000;
constexpr int TradingDays = 600;
constexpr double GoalLinesPerSecond = 1000000;

class QuietSink : public datamanager::ProgressSink {
public:
    void show_status(const std::string&) override {}
    void show_percent(int) override {}
    void enable_cancel(bool) override {}
    void finished() override {}
};

std::string folder() {
    static const std::string dir = [] {
        std::string d = platform::paths::join(platform::paths::temp_dir(), "text-import-bench");
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

std::string code_of(int k) {
    return std::to_string(1301 + k);
}

// An empty database of its own, with the calendar and the stocks registered through the writer.
void make_database(std::vector<Date>& days) {
    const std::string path = platform::paths::join(folder(), "import.dat");
    std::filesystem::remove(path);
    {
        std::vector<unsigned char> zeros(DataFile::PriceOffset, 0);
        std::fill(zeros.begin() + DataFile::IndexOffset, zeros.begin() + DataFile::NamesOffset, 0xFF);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(zeros.data()),
                                                    static_cast<std::streamsize>(zeros.size()));
    }
    // The library's handle is a copy that does not own the descriptor: this one stays open.
    static DataFile file(path);
    Stock::datafile = file;
    Stock::reload();
    for (Date d(2022, 1, 4); static_cast<int>(days.size()) < TradingDays; d = d + 1) {
        if (d.day_of_week() % 6 == 0) continue;
        StockModify::new_date(d, nullptr, nullptr);
        days.push_back(d);
    }
    for (int k = 0; k < Stocks; ++k) {
        StockNameRec name{};
        name.code = StockCode(code_of(k).c_str());
        StockIndexRec rec{};
        rec.namepos = static_cast<std::uint16_t>(StockModify::insert_name(name));
        rec.pexp = rec.vexp = 5;
        rec.first = days.front();
        if (!StockModify::insert_static(rec)) std::abort();
    }
    if (Stock::flush_tables() < 0) std::abort();
}

// The dated price text: every stock on every day, prices wandering as a market's do.
std::string make_text(const std::vector<Date>& days) {
    const std::string path = platform::paths::join(folder(), "prices.txt");
    std::ofstream out(path, std::ios::binary);
    std::vector<int> close(Stocks);
    for (int k = 0; k < Stocks; ++k)
        close[k] = 100 + (k * 37) % 9000;
    unsigned seed = 12345;
    char line[128];
    for (Date day : days) {
        const int y = day.year() % 100, m = day.month(), d = day.day();
        for (int k = 0; k < Stocks; ++k) {
            seed = seed * 1103515245 + 12345;
            const int step = static_cast<int>((seed >> 16) % 21) - 10;
            const int open = close[k];
            int c = std::max(1, open + step);
            const int high = std::max(open, c) + static_cast<int>(seed % 5), low = std::max(1, std::min(open, c) - 3);
            close[k] = c;
            const int n = std::snprintf(line, sizeof line, "%02d/%02d/%02d %s 00/00/00 0 %d %d %d %d %u 0\n", y, m, d,
                                        code_of(k).c_str(), open, high, low, c, (seed >> 8) % 500000 + 100);
            out.write(line, n);
        }
    }
    return path;
}

long peak_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The process's processor time (user and system, every thread): on a busy machine the import's
// own cost, where the wall clock also holds the waits for a processor.
double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_DatedImport(benchmark::State& state) {
    static std::vector<Date> days;
    static const std::string text = [] {
        make_database(days);
        return make_text(days);
    }();
    const double lines = static_cast<double>(Stocks) * TradingDays;
    const long rss_before = peak_rss_kb();
    double cpu = 0;
    for (auto _ : state) {
        const double cpu_before = cpu_seconds();
        std::ifstream in(text, std::ios::binary);
        QuietSink sink;
        datamanager::TextUpdater updater(sink);
        updater.set_source(&in, Date(), false);
        updater.start();
        updater.wait_finished(24 * 3600 * 1000);
        updater.wait_worker();
        if (updater.result() != 0) state.SkipWithError("the import failed");
        cpu += cpu_seconds() - cpu_before;
    }
    state.counters["lines_per_s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["goal_lines_per_s"] = GoalLinesPerSecond;
    state.counters["cpu_lines_per_s"] = lines * static_cast<double>(state.iterations()) / cpu;
    state.counters["rss_growth_mb"] = static_cast<double>(peak_rss_kb() - rss_before) / 1024;
    state.counters["peak_rss_mb"] = static_cast<double>(peak_rss_kb()) / 1024;
}
BENCHMARK(BM_DatedImport)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Stock::datafile = DataFile(std::string());
    std::filesystem::remove_all(folder());
}
