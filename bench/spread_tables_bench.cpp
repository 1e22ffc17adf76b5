// The spread program's tables over a market of 8,192 trading days: every cell of the all-months
// table of every block of contract months, and every cell of the spread block on every day, as an
// export or a full repaint writes them; a two-pane chart window painted whole; and a signal search
// over the whole calendar on one and on six workers, per pair of contracts beside its floor, its
// goal and the memory it took. A machine shared with other work slows every figure.
#include "bench_market.h"
#include "engine/positioning_searcher.h"
#include "engine/vasko_searcher.h"
#include "long_job_figures.h"
#include "views/chart_kinds.h"
#include "views/dual_chart_panes.h"
#include "views/spread_tables.h"

#include <ledra/stock.h>
#include <platform/ui/recording_canvas.h>
#include <testing/fake_view_host.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono;

constexpr int TradingDays = 8192;

// A stream that counts what is written and keeps nothing.
class CountingBuffer : public std::streambuf {
public:
    std::size_t written = 0;

protected:
    int_type overflow(int_type c) override {
        ++written;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        written += static_cast<std::size_t>(n);
        return n;
    }
};

struct NoWindows : corspr::SpreadWindows {
    bool Open(int, const corspr::PendingSelection&) override { return true; }
    std::optional<ledra::Date> AskDay(const std::string&, const std::string&) override { return std::nullopt; }
    void Refuse(const std::string&) override {}
    void RunDocumentCommand(int) override {}
};

// Every all-months document of the calendar, one per block of listed months.
template <class Visit> void for_each_block(Visit visit) {
    const int first = ledra::Stock::datepos_eq_or_prev(ledra::Stock::earliest_date());
    for (int p = std::max(first, 0); p < TradingDays;) {
        corspr::MultiFuturesDoc doc;
        corspr::PendingSelection pending;
        pending.code1 = ledra::StockCode("512");
        pending.date1 = ledra::Stock::date(p);
        if (!pending.date1 || !doc.OnNewDocument(pending)) {
            ++p;
            continue;
        }
        visit(doc);
        p = std::max(p + 1, doc.futuresSpread->end());
    }
}

void BM_AllMonthsTables(benchmark::State& state) {
    NoWindows windows;
    for (auto _ : state) {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        for_each_block([&](corspr::MultiFuturesDoc& doc) {
            testing_support::FakeViewHost host;
            corspr::MonthlySpreadTable table(doc, windows);
            table.attach(&host);
            table.initial_update();
            table.WriteTable(out, true);
        });
        benchmark::DoNotOptimize(buffer.written);
        state.counters["bytes"] = static_cast<double>(buffer.written);
    }
}
BENCHMARK(BM_AllMonthsTables)->Unit(benchmark::kMillisecond);

void BM_BlockTablesOfEveryDay(benchmark::State& state) {
    NoWindows windows;
    for (auto _ : state) {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        for_each_block([&](corspr::MultiFuturesDoc& doc) {
            testing_support::FakeViewHost host;
            corspr::SpreadBlockTable table(doc, windows, ledra::Stock::date(doc.futuresSpread->begin()));
            table.attach(&host);
            table.initial_update();
            for (;;) {
                table.WriteTable(out, true);
                if (!table.IsCommandEnabled(corspr::CmdNextDay)) break;
                table.OnCommand(corspr::CmdNextDay);
            }
        });
        benchmark::DoNotOptimize(buffer.written);
        state.counters["bytes"] = static_cast<double>(buffer.written);
    }
}
BENCHMARK(BM_BlockTablesOfEveryDay)->Unit(benchmark::kMillisecond);

// A two-pane chart window of 2,560 columns (the whole window of a contract): candles above, bars
// below, the period, grid, labels, series and cursor of both panes painted as one repaint does.
constexpr int ChartColumns = 2560;

// One series over every column of the chart, in a value range.
void chart_range(int& series, int& columns, double& minimum, double& maximum, double low, double high) {
    series = 1;
    columns = ChartColumns;
    minimum = low;
    maximum = high;
}

class BenchCandles : public corspr::CandleChart {
public:
    using CandleChart::CandleChart;

protected:
    void get_range(int& series, int& columns, double& minimum, double& maximum) override {
        chart_range(series, columns, minimum, maximum, 900, 1600);
    }
    int date_label(std::ostream& text, int column) override {
        if (column % 21 == 0) return 2;
        if (column % 21 == 10) text << "25/09";
        return 0;
    }
    bool get_value(double&, int, int) override { return false; }
    bool get_four_prices(double& open, double& high, double& low, double& close, int column) override {
        open = 1000 + column % 500;
        close = open + (column % 3) - 1;
        high = open + 5;
        low = open - 5;
        return true;
    }
};

class BenchBars : public corspr::BarChart {
public:
    using BarChart::BarChart;

protected:
    void get_range(int& series, int& columns, double& minimum, double& maximum) override {
        chart_range(series, columns, minimum, maximum, 0, 12345);
    }
    bool get_value(double& value, int, int column) override {
        value = 100 + column % 12000;
        return true;
    }
};

void BM_TwoPaneChartPainted(benchmark::State& state) {
    const platform::Profile profile("Cor Spread");
    auto frame = std::make_shared<corspr::DualPaneFrame>(nullptr);
    BenchCandles upper(profile, frame);
    BenchBars lower(profile, frame);
    frame->panes.set_pane(0, &upper);
    frame->panes.set_pane(1, &lower);
    testing_support::FakeViewHost host0, host1;
    host0.client = host1.client = {ChartColumns * 8 + 200, 300};
    upper.attach(&host0);
    lower.attach(&host1);
    upper.initial_update();
    lower.initial_update();
    for (auto _ : state) {
        platform::ui::RecordingCanvas canvas;
        upper.OnDraw(canvas);
        lower.OnDraw(canvas);
        benchmark::DoNotOptimize(canvas.calls.size());
    }
}
BENCHMARK(BM_TwoPaneChartPainted)->Unit(benchmark::kMillisecond);

// The pairs a search examines and their common days: the search's own iteration, each pair
// counted instead of examined.
class PairCounter : public corspr::VaskoSearcher {
public:
    using VaskoSearcher::VaskoSearcher;
    int foreach (ledra::Stock& first, ledra::Stock&, int from, int to) override {
        if (!corspr::is_signal_contract(first)) return 0;
        ++pairs;
        days += std::max(0, to - from);
        return 0;
    }
    double pairs = 0, days = 0;
};

// The floor of one pair: the spread of the two closes every common day against its moving
// average of 25 days, a signal where it crosses: the search's arithmetic without its series.
int pair_floor(const std::vector<double>& a, const std::vector<double>& b, int from, int to) {
    int signals = 0;
    double mean = a[static_cast<std::size_t>(from)] - b[static_cast<std::size_t>(from)];
    int side = 0;
    for (int i = from; i < to; ++i) {
        const double spread = a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)];
        mean += (spread - mean) / 25;
        const int now = spread > mean ? 1 : -1;
        if (now != side) ++signals;
        side = now;
    }
    return signals;
}

// A signal search from the calendar's first trading day to its last, as its worker runs it (to
// its end or to the table's limit of rows), per pair of contracts, beside its floor and goal and
// the memory it took.
void BM_SearchOverTheWholeCalendar(benchmark::State& state) {
    corspr::PendingSelection range;
    range.date1 = ledra::Stock::date(0);
    range.date2 = ledra::Stock::date(TradingDays - 1);
    PairCounter counter(0, TradingDays);
    counter.doall();
    const double pairs = counter.pairs, days = counter.days;
    std::vector<double> a(TradingDays), b(TradingDays);
    for (int i = 0; i < TradingDays; ++i) {
        a[static_cast<std::size_t>(i)] = 1000 + i % 500;
        b[static_cast<std::size_t>(i)] = 1001 + i % 500;
    }
    int rows = 0;
    const int per_pair = pairs > 0 ? static_cast<int>(days / pairs) : 0;
    bench::measure(
        state,
        [&] {
            auto searcher = std::make_unique<corspr::PositioningSearcher>();
            searcher->set_workers(static_cast<int>(state.range(0)));
            if (!searcher->OnNewDocument(range)) return false;
            searcher->RunSearch();
            rows = searcher->rowCount.load();
            return true;
        },
        [&] {
            for (int p = 0; p < static_cast<int>(pairs); ++p)
                benchmark::DoNotOptimize(pair_floor(a, b, 0, std::min(per_pair, TradingDays)));
        },
        pairs, "pair", 0);
    state.counters["rows"] = rows;
    state.counters["pairs"] = pairs;
    state.counters["days_per_pair"] = pairs > 0 ? days / pairs : 0;
}
BENCHMARK(BM_SearchOverTheWholeCalendar)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string text(sys_days d) {
    year_month_day ymd(d);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return buffer;
}

bool weekday_of(sys_days d) {
    const unsigned wd = weekday(d).c_encoding();
    return wd != 0 && wd != 6;
}

// 8,192 weekdays with one commodity "512" (the one the signal search examines) whose contract of
// every month is listed twelve months before its delivery on the 10th.
void describe_market(std::ostream& out) {
    std::vector<sys_days> calendar;
    for (sys_days d = sys_days(1994y / January / 3); static_cast<int>(calendar.size()) < TradingDays; d += days(1))
        if (weekday_of(d)) calendar.push_back(d);
    out << "days " << text(calendar.front()) << ' ' << text(calendar.back()) << "\nname 512 Benchmark\n";
    int id = 0;
    for (year_month month = year_month(1994y / January); sys_days(month / 10) <= calendar.back() + months(12);
         month += months(1), ++id) {
        const sys_days first = std::max(sys_days((month - months(12)) / 1), calendar.front());
        sys_days delivery = sys_days(month / 10);
        while (!weekday_of(delivery))
            delivery -= days(1);
        out << "instrument C" << id << " 512 " << text(delivery) << " 0 " << text(first) << ' ' << text(delivery)
            << '\n';
        for (std::size_t t = 0; t < calendar.size(); ++t) {
            if (calendar[t] < first || calendar[t] > delivery) continue;
            const double close = 1000 + id + static_cast<double>(t % 500);
            out << "price C" << id << ' ' << text(calendar[t]) << ' ' << close << ' ' << close + 2 << ' ' << close - 2
                << ' ' << close << " 100\n";
        }
    }
}

bench::MarketSetup BenchMarket() {
    bench::MarketSetup setup;
    setup.ready = "SPREAD_BENCH_MARKET";
    setup.folder = "spread-bench";
    setup.write_description = [](const std::string& path) {
        std::ofstream out(path);
        describe_market(out);
    };
    return setup;
}

} // namespace

int main(int argc, char** argv) {
    return bench::run_on_market(argc, argv, BenchMarket());
}
