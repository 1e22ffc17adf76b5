// The wave method: one turning-point pass over a whole window of 8192 days (every wave window
// runs it when it opens), the chart screens drawn on a recording canvas, and the all-stock wave
// and over-reaction scans and the all-stock change-rate histogram over 4,000 stocks of 2,000
// days served by the fake server (the scans' loads, adjustments and passes, with nothing to do at
// their yields), each on 1 worker and on 6 beside its floor (the same arithmetic written plainly,
// timed in the same iterations), its goal and the memory it took, and beside the cost of reading
// the stocks alone and of the server's calls that reading takes, with what one call and opening
// one stock cost in the real server beside the fake, and on 6 workers beside what spreading the
// floor, the server's calls and a plain read of the stocks' days over as many threads does to
// their processor time; the stock picker's fill over 4,000 names. A machine shared with other work slows every figure.
#include "long_job_figures.h"
#include "run_folder.h"
#include "run_program.h"

#include "engine/candle_chart.h"
#include "engine/db_io.h"
#include "engine/histogram_chart.h"
#include "engine/ole_date.h"
#include "engine/over_reaction_scan.h"
#include "engine/picker_grid.h"
#include "engine/wave_chart.h"
#include "engine/wave_scan.h"
#include "engine/wave_turning_points.h"

#include <platform/com/bstr.h>
#include <platform/com/ref.h>
#include <platform/com/runtime.h>
#include <platform/paths.h>
#include <platform/ui/recording_canvas.h>

#include <testing/fake_quoterra.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using testing_support::FakeQuoterra;

std::vector<float> random_walk(unsigned seed, int days) {
    std::mt19937 rng(seed);
    std::vector<float> closes{1000};
    while (static_cast<int>(closes.size()) < days)
        closes.push_back(
            std::max(1.0f, closes.back() * (1.0f + static_cast<float>(static_cast<int>(rng() % 61) - 30) / 1000)));
    return closes;
}

void BM_TurningPointPass(benchmark::State& state) {
    auto s = std::make_unique<swellmark::SwellState>();
    std::vector<float> closes = random_walk(1, 8192);
    s->DayCount = 8192;
    std::copy(closes.begin(), closes.end(), s->DayClose.begin() + 1);
    std::copy(closes.begin(), closes.end(), s->DayOpen.begin() + 1);
    s->WaveRate = 0.05f;
    auto table = std::make_unique<swellmark::WaveTurningPoints>();
    for (auto _ : state) {
        swellmark::FindWaveTurningPoints(*s, table->table(), 1, s->DayCount);
        benchmark::DoNotOptimize(table->N);
    }
    state.SetItemsProcessed(state.iterations() * 8192);
}
BENCHMARK(BM_TurningPointPass);

// A stock of 8192 days shown on one screen, as a user with "0" days a screen sees it.
std::unique_ptr<swellmark::SwellState> whole_history() {
    auto s = std::make_unique<swellmark::SwellState>();
    std::vector<float> closes = random_walk(2, 8192);
    s->DayCount = 8192;
    for (int i = 1; i <= 8192; ++i) {
        float c = closes[i - 1];
        s->DayClose[i] = c;
        s->DayOpen[i] = c * (i % 3 == 0 ? 1.01f : 0.99f);
        s->DayHigh[i] = c * 1.02f;
        s->DayLow[i] = c * 0.98f;
        s->DayVolume[i] = static_cast<float>(1000 + i % 500);
        s->DayDate[i] = swellmark::DateSerial(1990, 1, 1) + i;
    }
    s->ScreenDays = 8192;
    s->ShortMADays = 25;
    s->LongMADays = 200;
    s->WaveRate = 0.05f;
    s->WaveRatePercent = 5;
    return s;
}

// Drawing a screen on a canvas that only records: the chart's own work.
template <class Chart> void draw_screen(benchmark::State& state) {
    auto s = whole_history();
    Chart chart(*s);
    platform::ui::RecordingCanvas canvas;
    swellmark::Picture picture(canvas, {785, 449});
    for (auto _ : state) {
        canvas.calls.clear();
        benchmark::DoNotOptimize(chart.scroll(8192, picture));
    }
    state.SetItemsProcessed(state.iterations() * 8192);
}

void BM_CandleChartScreen(benchmark::State& state) {
    draw_screen<swellmark::CandleChart>(state);
}
BENCHMARK(BM_CandleChartScreen)->Unit(benchmark::kMillisecond);

void BM_WaveChartScreen(benchmark::State& state) {
    draw_screen<swellmark::WaveChart>(state);
}
BENCHMARK(BM_WaveChartScreen)->Unit(benchmark::kMillisecond);

// 4,000 stocks sharing 16 generated histories of 2,000 days, every stock loaded through the
// server's interfaces as the program loads it.
std::shared_ptr<FakeQuoterra> generated_market() {
    constexpr int Stocks = 4000, Days = 2000, Histories = 16;
    auto server = std::make_shared<FakeQuoterra>();
    server->recording = false;
    for (int d = 0; d < Days; ++d)
        server->add_date(36526 + d);
    std::vector<std::shared_ptr<const std::vector<FakeQuoterra::Day>>> histories;
    for (int h = 0; h < Histories; ++h) {
        std::vector<FakeQuoterra::Day> days;
        for (float close : random_walk(100 + h, Days))
            days.push_back(FakeQuoterra::Day::traded(close));
        histories.push_back(std::make_shared<const std::vector<FakeQuoterra::Day>>(std::move(days)));
    }
    for (int i = 0; i < Stocks; ++i)
        server->add_stock(std::to_string(1301 + i), "銘柄", histories[i % Histories]);
    return server;
}

// The floor of a wave scan's stock: the turning points of its closes at the wave rate (a
// turning point is confirmed once the price has gone back by the rate from the extreme since
// the last one) and each change rate counted into its bin: the scan's arithmetic without its
// tables and loads.
int wave_floor(const std::vector<float>& closes, float rate, std::vector<std::int32_t>& bins) {
    int counted = 0;
    float extreme = closes.front(), last_turn = 0;
    int side = 0; // 1 rising from a bottom, -1 falling from a top
    for (float c : closes) {
        if (side >= 0 && c > extreme) extreme = c;
        if (side <= 0 && c < extreme) extreme = c;
        const bool turned = side >= 0 ? c < extreme * (1 - rate) : c > extreme * (1 + rate);
        if (!turned) continue;
        if (last_turn > 0) {
            const float r = (extreme - last_turn) * 200 / (extreme + last_turn);
            ++bins[static_cast<std::size_t>(std::clamp(static_cast<int>(r * 10 + 1500.5f), 0, 3000))];
            ++counted;
        }
        last_turn = extreme;
        extreme = c;
        side = side >= 0 ? -1 : 1;
    }
    return counted;
}

// The floor of an over-reaction scan's stock: each day's change against the day before and its
// moving range tested against the reaction rate, a hit counted on its day.
int over_reaction_floor(const std::vector<float>& closes, float rate, std::vector<std::int32_t>& days) {
    int hits = 0;
    float mean = closes.front();
    for (std::size_t d = 1; d < closes.size(); ++d) {
        const float change = (closes[d] - closes[d - 1]) / closes[d - 1];
        mean += (closes[d] - mean) / 25;
        if (std::fabs(change) > rate * 0.1f && std::fabs(closes[d] - mean) > rate * 0.1f * mean) {
            ++days[d];
            ++hits;
        }
    }
    return hits;
}

// The generated market's histories, as the floors walk them.
std::vector<std::vector<float>> market_histories() {
    std::vector<std::vector<float>> histories;
    for (int h = 0; h < 16; ++h)
        histories.push_back(random_walk(100 + h, 2000));
    return histories;
}

// What the server's calls cost, the real server beside the fake the scans run on: qterra in
// process over a database of the generated market's 16 histories (prices rounded as the database
// keeps them, built with ledra-dbtool into a folder of this run's own), and the fake over the same
// days. call_ns: one per-position call, of the calls a scan makes of every position (IsClosed,
// ExRights, Open, Close) over one Prices object; open_ns: opening one stock, a Prices object made
// from its class object, Read, Begin and End. All zero when the real server cannot be reached
// (ledra-dbtool or qterra.so missing beside this program).
struct ServerCosts {
    double real_call_ns = 0, fake_call_ns = 0, real_open_ns = 0, fake_open_ns = 0;
};

// The calls of a scan over every position of one stock, repeated; the answers summed.
double call_seconds(IPrices* prices, int rounds, double& sum, double& calls) {
    LONG begin = 0, end = -1;
    if (FAILED(prices->Begin(&begin)) || FAILED(prices->End(&end))) return 0;
    const double t0 = bench::process_cpu_seconds();
    for (int r = 0; r < rounds; ++r)
        for (LONG pos = begin; pos <= end; ++pos) {
            LONG closed = 0;
            double rate = 0, open = 0, close = 0;
            prices->IsClosed(pos, &closed);
            calls += 1;
            if (closed == -1) continue;
            prices->ExRights(pos, &rate);
            prices->Open(pos, &open);
            prices->Close(pos, &close);
            sum += rate + open + close;
            calls += 3;
        }
    return bench::process_cpu_seconds() - t0;
}

// Opening each code in turn through a class object, `rounds` times; the seconds per opening.
double open_seconds(IClassFactory* factory, const std::vector<std::string>& codes, int rounds) {
    double best = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const double t0 = bench::process_cpu_seconds();
        for (const std::string& code : codes) {
            platform::com::Ref<IPrices> prices;
            if (FAILED(factory->CreateInstance(nullptr, IPrices::iid, prices.put_void()))) return 0;
            const auto text = platform::com::Bstr::from_cp932(code);
            LONG begin = 0, end = -1;
            if (FAILED(prices->Read(text.get(), 0, 0)) || FAILED(prices->Begin(&begin)) || FAILED(prices->End(&end)))
                return 0;
        }
        best = std::min(best, (bench::process_cpu_seconds() - t0) / static_cast<double>(codes.size()));
    }
    return best;
}

// The fake's Prices objects made by a class object, as the real server's are.
class FakeClassObject : public IClassFactory {
public:
    explicit FakeClassObject(std::shared_ptr<FakeQuoterra> server) : server_(std::move(server)) {}
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
        return server_->create(CLSID_Prices, iid, object);
    }
    HRESULT LockServer(int) override { return S_OK; }

private:
    std::shared_ptr<FakeQuoterra> server_;
};

ServerCosts measure_server_costs() {
    ServerCosts costs;
    namespace fs = std::filesystem;
    const std::string bin = platform::paths::program_dir();
    const std::string dbtool = platform::paths::join(bin, "ledra-dbtool");
    const std::string module = fs::weakly_canonical(fs::path(bin) / ".." / "lib" / "qterra.so").string();
    if (!fs::exists(dbtool) || !fs::exists(module)) return costs;
    const std::string dir = bench::run_folder("swellmark-bench-server");
    fs::create_directories(platform::paths::join(dir, "settings"));
    const std::string description = platform::paths::join(dir, "market.desc");
    const std::string database = platform::paths::join(dir, "market.dat");
    constexpr int Days = 2000, Histories = 16;
    std::vector<double> dates;
    for (double d = swellmark::DateSerial(2000, 1, 3); static_cast<int>(dates.size()) < Days; ++d)
        if (swellmark::weekday(d) != 0 && swellmark::weekday(d) != 6) dates.push_back(d);
    auto date_text = [](double d) {
        const swellmark::CivilDate c = swellmark::civil_date(d);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
        return std::string(text);
    };
    std::vector<std::string> codes;
    {
        std::ofstream out(description);
        out << "days " << date_text(dates.front()) << " " << date_text(dates.back()) << "\n";
        for (int h = 0; h < Histories; ++h) {
            codes.push_back(std::to_string(1301 + h));
            out << "name " << codes.back() << " S" << h << "\n";
            out << "instrument S" << codes.back() << " " << codes.back() << " 0 0 " << date_text(dates.front())
                << " 0\n";
        }
        for (int h = 0; h < Histories; ++h) {
            const std::vector<float> closes = random_walk(100 + h, Days);
            for (int d = 0; d < Days; ++d) {
                const long p = std::lround(closes[static_cast<std::size_t>(d)]);
                out << "price S" << codes[static_cast<std::size_t>(h)] << " "
                    << date_text(dates[static_cast<std::size_t>(d)]) << " " << p << " " << p << " " << p << " " << p
                    << " 1000\n";
            }
        }
    }
    if (!bench::run_program({dbtool, "build", description, database})) return costs;
    // The library opens the database named here when the server module loads it.
    setenv("STOCKDATAPATH", database.c_str(), 1);
    setenv("CORVANE_SETTINGS_DIR", platform::paths::join(dir, "settings").c_str(), 1);
    void* loaded = platform::com::load_module(module);
    auto registration =
        loaded ? reinterpret_cast<DllRegisterServerFunction>(platform::com::module_symbol(loaded, "DllRegisterServer"))
               : nullptr;
    if (!registration || registration() != S_OK || FAILED(CoInitialize(nullptr))) return costs;
    IClassFactory* real = nullptr;
    if (SUCCEEDED(CoGetClassObject(CLSID_Prices, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                   reinterpret_cast<void**>(&real))) &&
        real) {
        // The fake holds the days the real server answers.
        auto server = std::make_shared<FakeQuoterra>();
        server->recording = false;
        for (const std::string& code : codes) {
            platform::com::Ref<IPrices> prices;
            real->CreateInstance(nullptr, IPrices::iid, prices.put_void());
            const auto text = platform::com::Bstr::from_cp932(code);
            LONG begin = 0, end = -1;
            if (!prices || FAILED(prices->Read(text.get(), 0, 0)) || FAILED(prices->Begin(&begin)) ||
                FAILED(prices->End(&end)))
                break;
            std::vector<FakeQuoterra::Day> days;
            for (LONG pos = begin; pos <= end; ++pos) {
                LONG closed = 0;
                FakeQuoterra::Day day;
                double v[6] = {};
                prices->IsClosed(pos, &closed);
                day.closed = closed == -1;
                if (!day.closed) {
                    prices->Open(pos, &v[0]);
                    prices->High(pos, &v[1]);
                    prices->Low(pos, &v[2]);
                    prices->Close(pos, &v[3]);
                    prices->Volume(pos, &v[4]);
                    prices->ExRights(pos, &v[5]);
                    day = {false,
                           static_cast<float>(v[0]),
                           static_cast<float>(v[1]),
                           static_cast<float>(v[2]),
                           static_cast<float>(v[3]),
                           static_cast<float>(v[4]),
                           static_cast<float>(v[5])};
                }
                days.push_back(day);
            }
            server->add_stock(code, "S", std::move(days), begin);
        }
        FakeClassObject fake(server);
        if (server->stocks().size() == codes.size()) {
            // Interleaved, best of several rounds each: a machine shared with other work slows both alike.
            double sum = 0, real_s = 1e9, fake_s = 1e9, real_calls = 0, fake_calls = 0;
            platform::com::Ref<IPrices> a, b;
            real->CreateInstance(nullptr, IPrices::iid, a.put_void());
            fake.CreateInstance(nullptr, IPrices::iid, b.put_void());
            const auto text = platform::com::Bstr::from_cp932(codes.front());
            if (a && b && SUCCEEDED(a->Read(text.get(), 0, 0)) && SUCCEEDED(b->Read(text.get(), 0, 0))) {
                for (int round = 0; round < 5; ++round) {
                    double calls = 0;
                    real_s = std::min(real_s, call_seconds(a.get(), 50, sum, calls));
                    real_calls = calls;
                    calls = 0;
                    fake_s = std::min(fake_s, call_seconds(b.get(), 50, sum, calls));
                    fake_calls = calls;
                }
                costs.real_call_ns = real_calls > 0 ? real_s / real_calls * 1e9 : 0;
                costs.fake_call_ns = fake_calls > 0 ? fake_s / fake_calls * 1e9 : 0;
            }
            benchmark::DoNotOptimize(sum);
            costs.real_open_ns = open_seconds(real, codes, 20) * 1e9;
            costs.fake_open_ns = open_seconds(&fake, codes, 20) * 1e9;
        }
        real->Release();
    }
    CoUninitialize();
    return costs;
}

// Measured once a run, beside every scan's figures.
const ServerCosts& server_costs() {
    static const ServerCosts costs = measure_server_costs();
    return costs;
}

// The calls a client must make of the server per stock to learn its closes and ex-rights changes
// (a Prices object, Read, Begin, End, and IsClosed, ExRights, Open and Close of every position),
// for every `parts`th listed stock from the `part`th on; the answers only summed.
double read_by_protocol(swellmark::ServerFactory& factory, const swellmark::SwellState& listing, int part, int parts) {
    const int listed = static_cast<int>(listing.ListCodes.size()) - 1;
    double sum = 0;
    for (int k = 1 + part; k <= listed; k += parts) {
        platform::com::Ref<IPrices> prices;
        factory.create(CLSID_Prices, IPrices::iid, prices.put_void());
        const auto code = platform::com::Bstr::from_cp932(listing.ListCodes[static_cast<std::size_t>(k)]);
        LONG begin = 0, end = -1;
        if (FAILED(prices->Read(code.get(), 0, 0)) || FAILED(prices->Begin(&begin)) || FAILED(prices->End(&end)))
            continue;
        for (LONG pos = begin; pos <= end; ++pos) {
            LONG closed = 0;
            double rate = 0, open = 0, close = 0;
            prices->IsClosed(pos, &closed);
            if (closed == -1) continue;
            prices->ExRights(pos, &rate);
            prices->Open(pos, &open);
            prices->Close(pos, &close);
            sum += rate + open + close;
        }
    }
    return sum;
}

// What reading the stocks costs alone, beside a scan's figures, on one thread: every listed
// stock's adjusted closes read as the scans read them (load_ns_per_stock), and the server's own
// part of that (protocol_ns_per_stock): read_by_protocol's calls. cpu_less_load_over_floor
// is the scan's cost above its load against the floor, protocol_over_floor those calls alone.
void loads_beside(benchmark::State& state, const std::shared_ptr<FakeQuoterra>& server,
                  const swellmark::SwellState& listing) {
    swellmark::DbIo db(std::make_unique<testing_support::FakeServerFactory>(server));
    swellmark::ScanReader reader(db);
    testing_support::FakeServerFactory factory(server);
    auto s = std::make_unique<swellmark::SwellState>();
    const int listed = static_cast<int>(listing.ListCodes.size()) - 1; // a completed scan leaves ListCount lower
    double load_s = 1e9, protocol_s = 1e9, sum = 0;
    for (int round = 0; round < 3; ++round) {
        double t0 = bench::process_cpu_seconds();
        for (int k = 1; k <= listed; ++k) {
            s->ChosenCode = listing.ListCodes[static_cast<std::size_t>(k)];
            reader.LoadAdjustedCloses(*s);
        }
        load_s = std::min(load_s, bench::process_cpu_seconds() - t0);
        t0 = bench::process_cpu_seconds();
        sum += read_by_protocol(factory, listing, 0, 1);
        protocol_s = std::min(protocol_s, bench::process_cpu_seconds() - t0);
    }
    benchmark::DoNotOptimize(sum);
    const double load_ns = load_s / listed * 1e9;
    state.counters["load_ns_per_stock"] = load_ns;
    state.counters["protocol_ns_per_stock"] = protocol_s / listed * 1e9;
    const double floor_ns = state.counters["floor_ns_per_stock"];
    state.counters["cpu_less_load_over_floor"] =
        floor_ns > 0 ? (state.counters["cpu_ns_per_stock"] - load_ns) / floor_ns : 0;
    state.counters["protocol_over_floor"] = floor_ns > 0 ? protocol_s / listed * 1e9 / floor_ns : 0;
    const ServerCosts& costs = server_costs();
    state.counters["real_call_ns"] = costs.real_call_ns;
    state.counters["fake_call_ns"] = costs.fake_call_ns;
    state.counters["real_open_ns"] = costs.real_open_ns;
    state.counters["fake_open_ns"] = costs.fake_open_ns;
}

// Beside a run on several workers, what the machine does at the moment to the processor time of
// work spread over that many threads: `work_part(part, parts)` (one share of them) on as many
// threads at once over the same on one thread, best of three each, interleaved, as the counter
// `name`.
template <class WorkPart> void cpu_growth_beside(benchmark::State& state, const char* name, WorkPart&& work_part) {
    const int workers = static_cast<int>(state.range(0));
    if (workers < 2) return;
    double one = 1e9, many = 1e9;
    for (int round = 0; round < 3; ++round) {
        double t0 = bench::process_cpu_seconds();
        for (int part = 0; part < workers; ++part)
            work_part(part, workers);
        one = std::min(one, bench::process_cpu_seconds() - t0);
        t0 = bench::process_cpu_seconds();
        std::vector<std::thread> threads;
        for (int part = 0; part < workers; ++part)
            threads.emplace_back([&, part] { work_part(part, workers); });
        for (std::thread& thread : threads)
            thread.join();
        many = std::min(many, bench::process_cpu_seconds() - t0);
    }
    state.counters[name] = one > 0 ? many / one : 0;
}

// Day arrays of one thread's own, as a scan's worker keeps its state from stock to stock.
struct DayArrays {
    std::vector<double> dates = std::vector<double>(swellmark::DayStorage);
    std::vector<float> rates = std::vector<float>(swellmark::DayStorage);
    std::vector<float> closes = std::vector<float>(swellmark::DayStorage);
};

// The memory a scan's read of the stocks goes through, in plain code without the server's calls:
// every `parts`th stock of the server from the `part`th on, each of its days as the server holds
// it read and its date, ex-rights rate and close written into the day arrays, as the scans'
// reader puts them down. The floors walk 16 histories of closes that stay in the processor's
// caches; this reads the days of 4,000 stocks as the server keeps them.
double read_stock_days(const FakeQuoterra& server, int part, int parts, DayArrays& own) {
    const std::vector<double>& calendar = server.dates();
    double sum = 0;
    for (std::size_t k = static_cast<std::size_t>(part); k < server.stocks().size();
         k += static_cast<std::size_t>(parts)) {
        const FakeQuoterra::Stock& stock = server.stocks()[k];
        std::size_t day = 1, pos = static_cast<std::size_t>(stock.first);
        for (const FakeQuoterra::Day& record : *stock.days) {
            own.dates[day] = calendar[std::min(pos++, calendar.size() - 1)];
            if (record.closed) continue;
            own.rates[day] = record.rate == 1 ? 0 : record.rate;
            own.closes[day] = record.open > 0 ? record.close : own.closes[day - 1];
            ++day;
        }
        sum += own.closes[day - 1] + own.rates[day - 1] + own.dates[day - 1];
    }
    return sum;
}

// On several workers, beside a scan's cpu per stock over its one-worker figure: the same growth of
// the plain floor (floor_cpu_growth_on_workers), of the server's calls alone, each thread with a
// factory of its own (protocol_cpu_growth_on_workers), and of plain code reading the stocks' days
// (data_cpu_growth_on_workers: what the machine does to the memory the scan reads). A scan
// growing by about as much as these loses nothing of its own to its sharing out of the work.
template <class FloorPart>
void growth_beside(benchmark::State& state, const std::shared_ptr<FakeQuoterra>& server,
                   const swellmark::SwellState& listing, FloorPart&& floor_part) {
    cpu_growth_beside(state, "floor_cpu_growth_on_workers", floor_part);
    double sum = 0;
    std::mutex sum_mutex;
    cpu_growth_beside(state, "protocol_cpu_growth_on_workers", [&](int part, int parts) {
        testing_support::FakeServerFactory factory(server);
        const double part_sum = read_by_protocol(factory, listing, part, parts);
        std::lock_guard lock(sum_mutex);
        sum += part_sum;
    });
    // Made once, as the scans keep their workers' states: fresh memory's first touch is not the
    // effect measured.
    std::vector<DayArrays> own_days(static_cast<std::size_t>(state.range(0)));
    cpu_growth_beside(state, "data_cpu_growth_on_workers", [&](int part, int parts) {
        const double part_sum = read_stock_days(*server, part, parts, own_days[static_cast<std::size_t>(part)]);
        std::lock_guard lock(sum_mutex);
        sum += part_sum;
    });
    benchmark::DoNotOptimize(sum);
}

void BM_WaveScanOfTheMarket(benchmark::State& state) {
    auto s = std::make_unique<swellmark::SwellState>();
    const auto server = generated_market();
    swellmark::DbIo db(std::make_unique<testing_support::FakeServerFactory>(server));
    db.LoadNames(*s);
    s->WaveRatePercent = 10;
    s->WaveRate = 0.1f;
    const std::int16_t listed = s->ListCount;
    const auto histories = market_histories();
    std::vector<std::int32_t> bins(3001);
    bench::measure(
        state,
        [&] {
            s->ListCount = listed; // a completed scan leaves the number scanned there
            swellmark::WaveScan scan(*s, db);
            scan.set_workers(static_cast<int>(state.range(0)));
            return scan.press() == swellmark::ScanOutcome::Completed;
        },
        [&] {
            for (int i = 0; i < listed; ++i)
                benchmark::DoNotOptimize(wave_floor(histories[static_cast<std::size_t>(i % 16)], 0.1f, bins));
        },
        listed, "stock", 0);
    loads_beside(state, server, *s);
    growth_beside(state, server, *s, [&](int part, int parts) {
        std::vector<std::int32_t> own_bins(3001);
        for (int i = part; i < listed; i += parts)
            benchmark::DoNotOptimize(wave_floor(histories[static_cast<std::size_t>(i % 16)], 0.1f, own_bins));
    });
}
BENCHMARK(BM_WaveScanOfTheMarket)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The all-stock change-rate histogram as its window shows it: the scan it is drawn from, then
// the histogram of the scan's bins drawn on a canvas that only records.
void BM_ChangeRateHistogramOfTheMarket(benchmark::State& state) {
    auto s = std::make_unique<swellmark::SwellState>();
    const auto server = generated_market();
    swellmark::DbIo db(std::make_unique<testing_support::FakeServerFactory>(server));
    db.LoadNames(*s);
    s->AnalysisType = 8;
    s->WaveRatePercent = 10;
    s->WaveRate = 0.1f;
    const std::int16_t listed = s->ListCount;
    const auto histories = market_histories();
    std::vector<std::int32_t> bins(3001);
    platform::ui::RecordingCanvas canvas;
    swellmark::Picture picture(canvas, {785, 449});
    bench::measure(
        state,
        [&] {
            s->ListCount = listed;
            swellmark::WaveScan scan(*s, db);
            scan.set_workers(static_cast<int>(state.range(0)));
            if (scan.press() != swellmark::ScanOutcome::Completed) return false;
            canvas.calls.clear();
            swellmark::HistogramChart::all_stocks(*s).draw(picture);
            return !canvas.calls.empty();
        },
        [&] {
            for (int i = 0; i < listed; ++i)
                benchmark::DoNotOptimize(wave_floor(histories[static_cast<std::size_t>(i % 16)], 0.1f, bins));
        },
        listed, "stock", 0);
    loads_beside(state, server, *s);
    growth_beside(state, server, *s, [&](int part, int parts) {
        std::vector<std::int32_t> own_bins(3001);
        for (int i = part; i < listed; i += parts)
            benchmark::DoNotOptimize(wave_floor(histories[static_cast<std::size_t>(i % 16)], 0.1f, own_bins));
    });
}
BENCHMARK(BM_ChangeRateHistogramOfTheMarket)
    ->Arg(1)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The over-reaction scan by trading day at the default rates: every stock's over-reactions
// counted on the reference calendar of "1301".
void BM_OverReactionScanOfTheMarket(benchmark::State& state) {
    auto s = std::make_unique<swellmark::SwellState>();
    const auto server = generated_market();
    swellmark::DbIo db(std::make_unique<testing_support::FakeServerFactory>(server));
    db.LoadNames(*s);
    s->AnalysisType = 9;
    s->WaveRatePercent = 25;
    s->WaveRate = 0.25f;
    s->ReactionRatePercent = 60;
    const double listed = s->ListCount;
    const auto histories = market_histories();
    std::vector<std::int32_t> days(2000);
    bench::measure(
        state,
        [&] {
            swellmark::OverReactionScan scan(*s, db, {[] {}, {}});
            scan.set_workers(static_cast<int>(state.range(0)));
            return scan.press() == swellmark::ScanOutcome::Completed;
        },
        [&] {
            for (int i = 0; i < static_cast<int>(listed); ++i)
                benchmark::DoNotOptimize(over_reaction_floor(histories[static_cast<std::size_t>(i % 16)], 0.6f, days));
        },
        listed, "stock", 0);
    loads_beside(state, server, *s);
    growth_beside(state, server, *s, [&](int part, int parts) {
        std::vector<std::int32_t> own_days(2000);
        for (int i = part; i < static_cast<int>(listed); i += parts)
            benchmark::DoNotOptimize(over_reaction_floor(histories[static_cast<std::size_t>(i % 16)], 0.6f, own_days));
    });
}
BENCHMARK(BM_OverReactionScanOfTheMarket)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The stock picker's load without its window: the name list of 4,000 stocks read through the
// server, then the count and every cell of the grid, eight stocks a row.
void BM_PickerFill(benchmark::State& state) {
    constexpr int Stocks = 4000;
    auto server = std::make_shared<FakeQuoterra>();
    server->recording = false;
    auto no_days = std::make_shared<const std::vector<FakeQuoterra::Day>>();
    for (int i = 0; i < Stocks; ++i)
        server->add_stock(std::to_string(1301 + i), "銘柄名" + std::to_string(i), no_days);
    auto s = std::make_unique<swellmark::SwellState>();
    swellmark::DbIo db(std::make_unique<testing_support::FakeServerFactory>(server));
    for (auto _ : state) {
        db.LoadNames(*s);
        benchmark::DoNotOptimize(swellmark::picker_count_text(*s));
        benchmark::DoNotOptimize(swellmark::picker_cells(*s));
    }
    state.SetItemsProcessed(state.iterations() * Stocks);
}
BENCHMARK(BM_PickerFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::remove_run_folder("swellmark-bench-server");
    return 0;
}
