// The search tool as the charting program runs it, each figure next to its goal:
// - Startup: a search over one instrument of the demo database and of a generated database of
//   4,000 stocks over the whole 8192-day calendar, against /bin/true run in the same iterations
//   (startup_ms: the difference of the means; startup_median_ms: that of the medians).
// - Search: a full-market search with a three-condition program on the demo database (770
//   instruments) and on the generated one: the whole process less /bin/true (means, and medians),
//   the same with the progress shown, as the charting program runs it (with_progress_less_true_median_ms:
//   the progress counts the index's records), and us_per_instrument with start-up and without it
//   (the one-instrument run, timed in the same iterations, taken off).
// - Verify: an MA-cross rule over the whole calendar of the demo and the generated database, once
//   and with a sweep of the average's length over the nine values the grid gives from 10 to 100
//   (sweep_ratio: the sweep's time over that of the single run, timed in the same iterations).
// - Verify on one core: the same rule with the program held to one processor, its processor time
//   (user and system, from the child's resource use) once and with the sweep from 10 to 100, on the
//   generated database and on a smaller generated market of 2,000 stocks over 1,500 days, where
//   start-up weighs more: single_cpu_s against its goal, and sweep_cpu_ratio (the sweep's
//   processor time over the single run's) against its goal. The label names the goal. The same
//   rule on an exponential average beside them: its variants are computed side by side.
// The other walks use every processor the program may run on, as the charting program's runs do;
// a machine shared with other work slows them.
//
// Each iteration runs the real sievescan as a child process; the databases are made once per run
// in a private temporary folder (the generated one by this program itself, started again against
// an empty database, because the library opens its database when it loads).
#include "long_job_figures.h"
#include "run_program.h"

#include <ledra/stock.h>
#include <ledra/stock_modify.h>

#include <platform/paths.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace ledra;

namespace {

// The generated markets: stocks over weekdays from 1990.
struct MarketSize {
    int stocks;
    int days;
};
constexpr MarketSize Generated{4000, Stock::Days};
constexpr MarketSize SmallGenerated{2000, 1500};
constexpr int GeneratedStocks = Generated.stocks;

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

// The same rule on an exponential average, whose variants a sweep computes side by side.
const char ExpVerify[] =
    "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
    "(SET 'M (SEQUENCE 'EXPMOVINGAVERAGE C 25))\n"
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

// Runs a program with the database; standard output and error go to /dev/null. cores: the
// child may use that many processors only (one: sievescan then walks on one thread); 0 all.
// Started through the spawner main() starts, so that its peak is its own.
bench::ProgramRun run_child(const std::vector<std::string>& words, const std::string& database, int cores = 0) {
    // The environment the child sees: this one with its database and settings.
    const std::string settings = file("settings");
    std::vector<std::string> env_words = {"STOCKDATAPATH=" + database, "CORVANE_SETTINGS_DIR=" + settings};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "STOCKDATAPATH=", 14) != 0 && std::strncmp(*e, "CORVANE_SETTINGS_DIR=", 21) != 0)
            env_words.emplace_back(*e);
    return bench::run_measured({words, std::move(env_words), cores, true});
}

int run(const std::vector<std::string>& words, const std::string& database) {
    return run_child(words, database).code;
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

std::string make_generated(const char* name, MarketSize size) {
    const std::string p = file(name);
    if (std::filesystem::exists(p)) return p;
    const std::string building = p + ".new";
    std::filesystem::remove(building);
    if (run({bin("ledra-dbtool"), "mkdb", building}, building) != 0) return std::string();
    if (run({platform::paths::program_path(), "--generate", std::to_string(size.stocks), std::to_string(size.days)},
            building) != 0)
        return std::string();
    std::filesystem::rename(building, p);
    return p;
}

const std::string& generated_database() {
    static const std::string path = make_generated("generated.dat", Generated);
    return path;
}

const std::string& small_generated_database() {
    static const std::string path = make_generated("generated-2000x1500.dat", SmallGenerated);
    return path;
}

// Fills the database the library has opened: size.days weekdays from 1990 and size.stocks listed
// stocks with random-walk prices over all of them.
int generate(MarketSize size) {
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
    // The calendar's last day is its last position: a shorter calendar starts further on.
    const int first = Stock::datepos(days.front());
    const int end = Stock::datepos(days.back()) + 1;
    std::vector<P4VE> buffer(Stock::Days);
    for (int i = 0; i < size.stocks; ++i) {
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
        for (int p = first; p < end; ++p) {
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
        if (Stock::datafile.write_price(buffer.data(), stored->slot, first, end, Stock::calendar.get_next_pos()) <= 0)
            return 4;
    }
    return Stock::flush_tables() < 0 ? 5 : 0;
}

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// The middle of the times (of the two middle ones for an even count): a run slowed by the rest of a
// shared machine moves the mean by its whole delay, the median hardly.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The wall time of one run, in milliseconds; negative when it failed.
double timed_run(const std::vector<std::string>& words, const std::string& database) {
    const double start = now_us();
    const int code = run(words, database);
    const double ms = (now_us() - start) / 1e3;
    return code == 0 ? ms : -1;
}

std::string program_file(const char* name, const char* text) {
    const std::string path = file(name);
    std::ofstream(path) << text;
    return path;
}

// A list naming one instrument of the database: the first generated stock, or a demo stock.
std::string one_instrument_list(const std::string& database) {
    const bool demo = database == demo_database();
    const std::string path = file(demo ? "one-demo.txt" : "one.txt");
    std::ofstream(path) << (demo ? "1301\n" : "10000\n");
    return path;
}

std::vector<std::string> search_words(const std::string& program) {
    return {bin("sievescan"), "-q", "-n", program};
}

// The search as the charting program runs it: with its progress, which counts the index's records.
std::vector<std::string> search_with_progress_words(const std::string& program) {
    return {bin("sievescan"), "-n", program};
}

std::vector<std::string> one_instrument_words(const std::string& program, const std::string& database) {
    return {bin("sievescan"), "-q", "-n", "-m", one_instrument_list(database), program};
}

void startup(benchmark::State& state, const std::string& database) {
    if (database.empty()) {
        state.SkipWithError("the database could not be made");
        return;
    }
    const std::vector<std::string> one = one_instrument_words(program_file("search.sv", Search), database);
    std::vector<double> true_ms, one_ms;
    for (auto _ : state) {
        const double t = timed_run({"/bin/true"}, database);
        const double o = timed_run(one, database);
        if (t < 0 || o < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        true_ms.push_back(t);
        one_ms.push_back(o);
    }
    state.counters["true_ms"] = mean(true_ms);
    state.counters["one_instrument_ms"] = mean(one_ms);
    state.counters["startup_ms"] = mean(one_ms) - mean(true_ms);
    state.counters["startup_median_ms"] = median(one_ms) - median(true_ms);
    state.counters["goal_startup_ms"] = 5;
}

void BM_StartupDemo(benchmark::State& state) {
    startup(state, demo_database());
}
void BM_StartupGenerated(benchmark::State& state) {
    startup(state, generated_database());
}

void search(benchmark::State& state, const std::string& database, int instruments) {
    if (database.empty()) {
        state.SkipWithError("the database could not be made");
        return;
    }
    const std::string program = program_file("search.sv", Search);
    const std::vector<std::string> all = search_words(program);
    const std::vector<std::string> shown = search_with_progress_words(program);
    const std::vector<std::string> one = one_instrument_words(program, database);
    std::vector<double> all_ms, shown_ms, one_ms, true_ms;
    for (auto _ : state) {
        const double t = timed_run({"/bin/true"}, database);
        const double a = timed_run(all, database);
        const double p = timed_run(shown, database);
        const double o = timed_run(one, database);
        if (t < 0 || a < 0 || p < 0 || o < 0) {
            state.SkipWithError("sievescan failed");
            return;
        }
        true_ms.push_back(t);
        all_ms.push_back(a);
        shown_ms.push_back(p);
        one_ms.push_back(o);
    }
    state.counters["total_ms"] = mean(all_ms);
    state.counters["total_less_true_ms"] = mean(all_ms) - mean(true_ms);
    state.counters["total_less_true_median_ms"] = median(all_ms) - median(true_ms);
    state.counters["with_progress_less_true_median_ms"] = median(shown_ms) - median(true_ms);
    state.counters["us_per_instrument"] = mean(all_ms) * 1e3 / instruments;
    state.counters["us_per_instrument_without_startup"] = (mean(all_ms) - mean(one_ms)) * 1e3 / (instruments - 1);
}

void BM_SearchDemoMarket(benchmark::State& state) {
    search(state, demo_database(), 770);
}
void BM_SearchGeneratedMarket(benchmark::State& state) {
    search(state, generated_database(), GeneratedStocks);
    state.counters["goal_total_less_true_ms"] = 10;
}

// The sweep's nine values: the grid from 10 to 100 (10 12 15 20 30 50 60 80 100).
const char NineValueSweep[] = "M:2:10:100";

// The verification's command lines: one run, and the same with the nine-value sweep.
struct VerifyRuns {
    std::vector<std::string> single, swept;
};
VerifyRuns verify_runs(const char* name = "verify.sv", const char* text = Verify) {
    const std::string program = program_file(name, text);
    VerifyRuns runs{{bin("sievescan"), "-q", "-b", "90/01/01", "-o", file("profit_log"), program}, {}};
    runs.swept = runs.single;
    runs.swept.insert(runs.swept.end() - 1, {"-V", NineValueSweep});
    return runs;
}

void verify(benchmark::State& state, const std::string& database, bool sweep) {
    if (database.empty()) {
        state.SkipWithError("the database could not be made");
        return;
    }
    const auto [single, swept] = verify_runs();
    double single_ms = 0, swept_ms = 0;
    for (auto _ : state) {
        const double a = timed_run(single, database);
        const double b = sweep ? timed_run(swept, database) : 0;
        if (a < 0 || b < 0) {
            state.SkipWithError("sievescan failed");
            return;
        }
        single_ms += a;
        swept_ms += b;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["single_s"] = single_ms / 1e3 / n;
    if (!sweep) return;
    state.counters["sweep_s"] = swept_ms / 1e3 / n;
    state.counters["sweep_ratio"] = single_ms > 0 ? swept_ms / single_ms : 0;
}

void BM_VerifyDemoCalendar(benchmark::State& state) {
    verify(state, demo_database(), false);
}
void BM_VerifyDemoCalendarSweep9(benchmark::State& state) {
    verify(state, demo_database(), true);
}
void BM_VerifyGeneratedCalendar(benchmark::State& state) {
    verify(state, generated_database(), false);
    state.counters["goal_single_s"] = 0.3;
}
void BM_VerifyGeneratedCalendarSweep9(benchmark::State& state) {
    verify(state, generated_database(), true);
    state.counters["goal_sweep_s"] = 0.9;
}

// The verification on one core, in processor time: the single run and the sweep from 10 to 100
// (the most values a sweep's grid gives), timed in the same iterations.
void verify_on_one_core(benchmark::State& state, const std::string& database, bool sweep,
                        const VerifyRuns& runs = verify_runs()) {
    if (database.empty()) {
        state.SkipWithError("the database could not be made");
        return;
    }
    const auto& [single, swept] = runs;
    std::vector<double> single_s, swept_s;
    for (auto _ : state) {
        const bench::ProgramRun a = run_child(single, database, 1);
        const bench::ProgramRun b = sweep ? run_child(swept, database, 1) : bench::ProgramRun{0, 0};
        if (a.code != 0 || b.code != 0) {
            state.SkipWithError("sievescan failed");
            return;
        }
        single_s.push_back(a.cpu_s);
        swept_s.push_back(b.cpu_s);
    }
    state.counters["single_cpu_s"] = mean(single_s);
    state.counters["single_cpu_median_s"] = median(single_s);
    if (!sweep) return;
    state.counters["sweep_cpu_s"] = mean(swept_s);
    state.counters["sweep_cpu_ratio"] = median(single_s) > 0 ? median(swept_s) / median(single_s) : 0;
    state.counters["goal_sweep_cpu_ratio"] = 2.5;
    state.SetLabel("goal: the sweep from 10 to 100 <= 2.5x one run's processor time");
}

void BM_VerifyGeneratedOneCore(benchmark::State& state) {
    verify_on_one_core(state, generated_database(), false);
    state.counters["goal_single_cpu_s"] = 0.35;
    state.SetLabel("goal: <= 0.35 s processor time on one core (4,000 stocks x 8,192 days)");
}
void BM_VerifyGeneratedSweep9OneCore(benchmark::State& state) {
    verify_on_one_core(state, generated_database(), true);
}
void BM_VerifySmallGeneratedSweep9OneCore(benchmark::State& state) {
    verify_on_one_core(state, small_generated_database(), true);
}
void BM_VerifyGeneratedExpSweep9OneCore(benchmark::State& state) {
    verify_on_one_core(state, generated_database(), true, verify_runs("verify_exp.sv", ExpVerify));
    state.SetLabel("the sweep from 10 to 100 over an exponential average");
}

// The search tool's two long jobs over the generated market as lumet runs them through it: the
// condition search (the three-condition program over every stock) and the verification (the
// MA-cross rule over the whole calendar), each once on one core (processor time) and once on six
// (wall time), per stock, beside the floor: the same rule's arithmetic written plainly over the
// same prices in this program (a 25-day average of the close, the conditions or the crosses and
// the profit of the position they give), timed in the same iterations. The memory is the
// child's largest resident size. Beside the six-core wall, what of it no worker can share, started
// the same way on the same six cores in the same iterations: an empty program (/bin/true), and the
// same run over one instrument (the tool's own start: loading, the database, the program), which
// on a virtual machine whose page faults are dear is a large share of a job this short.
// best_six_wall_over_one_cpu is what six workers could reach at most: that start, then the rest of
// the one-core processor time shared evenly.
double ma_cross_floor(const std::vector<float>& closes, const std::vector<float>& volumes, bool search) {
    double sum_c = 0, sum_v = 0, profit = 0, entry = 0;
    int side = 0, hits = 0;
    const std::size_t n = closes.size();
    for (std::size_t i = 0; i < n; ++i) {
        sum_c += closes[i];
        sum_v += volumes[i];
        if (i >= 25) {
            sum_c -= closes[i - 25];
            sum_v -= volumes[i - 25];
        }
        if (i < 24) continue;
        const double ma = sum_c / 25, mv = sum_v / 25;
        if (search) {
            hits += closes[i] > ma && volumes[i] > mv && i >= 5 && closes[i] > closes[i - 5];
            continue;
        }
        const int now = closes[i] > ma ? 1 : -1;
        if (now != side) {
            if (side != 0) profit += side * (closes[i] - entry);
            entry = closes[i];
            side = now;
        }
    }
    return search ? hits : profit;
}

// The generated market's prices as generate() writes them.
void generated_prices(MarketSize size, std::vector<std::vector<float>>& closes,
                      std::vector<std::vector<float>>& volumes) {
    std::uint32_t seed = 12345;
    auto uniform = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    closes.assign(static_cast<std::size_t>(size.stocks), {});
    volumes.assign(static_cast<std::size_t>(size.stocks), {});
    for (int i = 0; i < size.stocks; ++i) {
        double price = 500 + 1000 * uniform();
        for (int p = 0; p < size.days; ++p) {
            price = std::max(10.0, std::round(price * (1 + 0.02 * (uniform() - 0.5))));
            closes[static_cast<std::size_t>(i)].push_back(static_cast<float>(price));
            volumes[static_cast<std::size_t>(i)].push_back(
                static_cast<float>(std::round(1000 + 9000 * uniform()) * 1000));
        }
    }
}

void long_job(benchmark::State& state, const std::vector<std::string>& words, bool search) {
    const std::string& database = generated_database();
    if (database.empty()) {
        state.SkipWithError("the database could not be made");
        return;
    }
    std::vector<std::vector<float>> closes, volumes;
    generated_prices(Generated, closes, volumes);
    std::vector<double> one_cpu, six_wall, six_cpu, floor_s, true_wall, start_wall;
    // The same run over one instrument.
    std::vector<std::string> start_words = words;
    start_words.insert(start_words.end() - 1, {"-m", one_instrument_list(database)});
    double peak_mb = 0, sink = 0;
    for (auto _ : state) {
        const bench::ProgramRun one = run_child(words, database, 1);
        const double start = now_us();
        const bench::ProgramRun six = run_child(words, database, 6);
        const double wall = (now_us() - start) / 1e6;
        const double true_start = now_us();
        const bench::ProgramRun empty = run_child({"/bin/true"}, database, 6);
        const double started = now_us();
        const bench::ProgramRun started_alone = run_child(start_words, database, 6);
        true_wall.push_back((started - true_start) / 1e6);
        start_wall.push_back((now_us() - started) / 1e6);
        if (one.code != 0 || six.code != 0 || empty.code != 0 || started_alone.code != 0) {
            state.SkipWithError("sievescan failed");
            return;
        }
        one_cpu.push_back(one.cpu_s);
        six_wall.push_back(wall);
        six_cpu.push_back(six.cpu_s);
        peak_mb = std::max({peak_mb, one.peak_mb, six.peak_mb});
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        for (std::size_t i = 0; i < closes.size(); ++i)
            sink += ma_cross_floor(closes[i], volumes[i], search);
        getrusage(RUSAGE_SELF, &after);
        floor_s.push_back(static_cast<double>(after.ru_utime.tv_sec - before.ru_utime.tv_sec) +
                          static_cast<double>(after.ru_utime.tv_usec - before.ru_utime.tv_usec) / 1e6);
    }
    benchmark::DoNotOptimize(sink);
    const double stocks = GeneratedStocks;
    state.counters["one_core_cpu_s"] = median(one_cpu);
    state.counters["six_cores_wall_s"] = median(six_wall);
    state.counters["six_cores_cpu_s"] = median(six_cpu);
    state.counters["cpu_us_per_stock"] = median(one_cpu) / stocks * 1e6;
    state.counters["floor_us_per_stock"] = median(floor_s) / stocks * 1e6;
    state.counters["cpu_over_floor"] = median(floor_s) > 0 ? median(one_cpu) / median(floor_s) : 0;
    state.counters["six_wall_over_one_cpu"] = median(one_cpu) > 0 ? median(six_wall) / median(one_cpu) : 0;
    state.counters["true_wall_s"] = median(true_wall);
    state.counters["start_wall_s"] = median(start_wall);
    state.counters["best_six_wall_over_one_cpu"] =
        median(one_cpu) > 0 ? (median(start_wall) + (median(one_cpu) - median(start_wall)) / 6) / median(one_cpu) : 0;
    state.counters["machine_wall_over_one_cpu"] = bench::machine_wall_over_one_cpu(6);
    state.counters["peak_mb"] = peak_mb;
    state.SetLabel("goal: one-core cpu <= 3x floor per stock; six-core wall <= one-core cpu / 4");
}

void BM_ConditionSearchLongJob(benchmark::State& state) {
    long_job(state, search_words(program_file("search.sv", Search)), true);
}
void BM_VerificationLongJob(benchmark::State& state) {
    long_job(state, verify_runs().single, false);
}

BENCHMARK(BM_ConditionSearchLongJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VerificationLongJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_StartupDemo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupGenerated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchDemoMarket)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchGeneratedMarket)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyDemoCalendar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyDemoCalendarSweep9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyGeneratedCalendar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VerifyGeneratedCalendarSweep9)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_VerifyGeneratedOneCore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_VerifyGeneratedSweep9OneCore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VerifySmallGeneratedSweep9OneCore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_VerifyGeneratedExpSweep9OneCore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--generate") == 0) return generate({std::atoi(argv[2]), std::atoi(argv[3])});
    // Before the benchmarks hold their markets and the floors' prices.
    bench::start_spawner();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
