// The search tool as the charting program runs it: a full-market search on the demo database
// (about 300 instruments) and on a generated database of 4,000 stocks over the whole 8192-day
// calendar, with a three-condition program (counter us_per_instrument), and a verification over
// the whole calendar of the demo database without and with a 10-value sweep.
//
// Each iteration runs the real sievescan as a child process; the databases are made once per run
// in a private temporary folder (the generated one by this program itself, started again against
// an empty database, because the library opens its database when it loads).
#include <ledra/stock.h>
#include <ledra/stock_modify.h>

#include <platform/paths.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ledra;

namespace {

constexpr int GeneratedStocks = 4000;

const char Search[] = "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
                      "(SET 'V (SEQUENCE 'VOLUME *BASE-STOCK* T))\n"
                      "(SET 'A (SEQUENCE 'REALSEQUENCEGREATER C (SEQUENCE 'MOVINGAVERAGE C 25) 1))\n"
                      "(SET 'B (SEQUENCE 'REALSEQUENCEGREATER V (SEQUENCE 'MOVINGAVERAGE V 25) 1))\n"
                      "(SET 'D (SEQUENCE 'REALSEQUENCECONSTANTGREATER (SEQUENCE 'MOMENTUM C 5) 0 1))\n"
                      "(SEQUENCE 'POSITIONINGMULTIPLIER (SEQUENCE 'POSITIONINGMULTIPLIER A B) D)\n";

const char Verify[] = "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
                      "(SET 'M (SEQUENCE 'MOVINGAVERAGE C 25))\n"
                      "(SET 'B (SEQUENCE 'BREAKUP2 C M -1))\n"
                      "(SET 'S (SEQUENCE 'BREAKDOWN2 C M 1))\n"
                      "(SET '*POSITIONING* (SEQUENCE 'REVERSALPOSITIONER B (SEQUENCE 'ZEROPOSITIONING) S 1 20 NIL))\n"
                      "(SET 'P (SEQUENCE 'UNITPROFIT *POSITIONING* C C NIL 0))\n"
                      "(SEQUENCE 'TOTALPOSITIONPROFIT P *POSITIONING* NIL NIL)\n";

std::string folder() {
    static const std::string dir = [] {
        std::string d = platform::paths::join(platform::paths::temp_dir(), "sievescan-bench");
        std::filesystem::create_directories(d);
        std::filesystem::create_directories(platform::paths::join(d, "settings"));
        return d;
    }();
    return dir;
}

std::string file(const char* name) {
    return platform::paths::join(folder(), name);
}

// Runs a program with the database; standard output and error go to /dev/null. The exit code.
int run(const std::vector<std::string>& words, const std::string& database) {
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& w : copy)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("STOCKDATAPATH", database.c_str(), 1);
        setenv("CORVANE_SETTINGS_DIR", file("settings").c_str(), 1);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double now_us() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

std::string bin(const char* program) {
    return platform::paths::join(platform::paths::program_dir(), program);
}

const std::string& demo_database() {
    static const std::string path = [] {
        const std::string p = file("demo.dat");
        if (!std::filesystem::exists(p) && run({bin("ledra-dbtool"), "demo", p}, p) != 0) return std::string();
        return p;
    }();
    return path;
}

const std::string& generated_database() {
    static const std::string path = [] {
        const std::string p = file("generated.dat");
        if (std::filesystem::exists(p)) return p;
        const std::string building = p + ".new";
        std::filesystem::remove(building);
        if (run({bin("ledra-dbtool"), "mkdb", building}, building) != 0) return std::string();
        if (run({platform::paths::program_path(), "--generate"}, building) != 0) return std::string();
        std::filesystem::rename(building, p);
        return p;
    }();
    return path;
}

// Fills the database the library has opened: 8192 weekdays from 1990 and GeneratedStocks listed
// stocks with random-walk prices over all of them.
int generate() {
    std::vector<Date> days;
    for (Date d(1990, 1, 1); static_cast<int>(days.size()) < Stock::Days; d = d + 1) {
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
    for (int i = 0; i < GeneratedStocks; ++i) {
        const std::string code = std::to_string(10000 + i);
        StockNameRec name{};
        name.code = StockCode(code.c_str());
        std::snprintf(name.name, sizeof name.name, "Stock %d", i);
        if (StockModify::insert_name(name) < 0) return 2;
        StockIndexRec rec{};
        rec.namepos = static_cast<std::uint16_t>(StockModify::select_name(name.code));
        rec.pexp = rec.vexp = 10;
        rec.first = days.front();
        rec.unit = 1000;
        rec.market = 't';
        StockIndexRec* stored = StockModify::insert_static(rec);
        if (!stored) return 3;
        StockModify s;
        s.select(stored);
        double price = 500 + 1000 * uniform();
        for (int p = 0; p < Stock::Days; ++p) {
            price = std::max(10.0, std::round(price * (1 + 0.02 * (uniform() - 0.5))));
            RealP4VE day;
            day.open = day.close = price;
            day.high = price + 1;
            day.low = price - 1;
            day.volume = std::round(1000 + 9000 * uniform()) * 1000;
            day.oi = 0;
            day.exr = 0;
            s.prepare_modifier(buffer[p], day);
        }
        if (Stock::datafile.write_price(buffer.data(), stored->slot, 0, Stock::Days, Stock::calendar.get_next_pos()) <=
            0)
            return 4;
    }
    return Stock::flush_tables() < 0 ? 5 : 0;
}

void search(benchmark::State& state, const std::string& database, int instruments) {
    if (database.empty()) {
        state.SkipWithError("the database could not be made");
        return;
    }
    const std::string program = file("search.sv");
    std::ofstream(program) << Search;
    double elapsed_us = 0;
    for (auto _ : state) {
        const double start = now_us();
        if (run({bin("sievescan"), "-q", "-n", program}, database) != 0) state.SkipWithError("sievescan failed");
        elapsed_us += now_us() - start;
    }
    if (state.iterations() > 0)
        state.counters["us_per_instrument"] = elapsed_us / static_cast<double>(state.iterations()) / instruments;
}

void BM_SearchDemoMarket(benchmark::State& state) {
    search(state, demo_database(), 300);
}
void BM_SearchGeneratedMarket(benchmark::State& state) {
    search(state, generated_database(), GeneratedStocks);
}

void verify(benchmark::State& state, bool sweep) {
    const std::string& database = demo_database();
    if (database.empty()) {
        state.SkipWithError("the database could not be made");
        return;
    }
    const std::string program = file("verify.sv");
    std::ofstream(program) << Verify;
    std::vector<std::string> words{bin("sievescan"), "-q", "-b", "90/01/01", "-o", file("profit_log")};
    if (sweep) words.insert(words.end(), {"-V", "M:2:5:50"});
    words.push_back(program);
    for (auto _ : state) {
        if (run(words, database) != 0) state.SkipWithError("sievescan failed");
    }
}

void BM_VerifyDemoCalendar(benchmark::State& state) {
    verify(state, false);
}
void BM_VerifyDemoCalendarSweep10(benchmark::State& state) {
    verify(state, true);
}

BENCHMARK(BM_SearchDemoMarket)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchGeneratedMarket)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyDemoCalendar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyDemoCalendarSweep10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--generate") == 0) return generate();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
