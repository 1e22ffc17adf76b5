// Chart series over an instrument with a full window of 8192 trading days: building every
// catalogue row the search list offers at its defaults through the factory, and one drawing run of 1,000
// four-price columns with the volume-at-price histogram.
#include "model/indicator_catalog.h"
#include "model/indicator_names.h"
#include "model/ohlc_chart.h"
#include "model/series_factory.h"

#include <ledra/data_file.h>
#include <ledra/stock.h>
#include <ledra/stock_modify.h>
#include <platform/ui/recording_canvas.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace ledra;

namespace {

// Fixed answers for the settings the series ask about, so the work measured does not vary with a
// user's stored choices.
struct Preferences : chart::SeriesPreferences {
    bool AdjustExrights() const override { return true; }
    bool NameOnPropertyPane() const override { return true; }
    bool UseBarchart() const override { return false; }
    int MaxHistogramTerm() const override { return 250; }
};

// Fixed geometry: two price units to a pixel, with y falling as the value rises, so 1500 maps to
// 250 and 500 to 750. The column width of 8 has to match the x step used by the drawing benchmark.
// GetPens leaves the pen and brush as the caller passed them.
struct Pane : chart::SeriesPane {
    int ValueToY(double value) const override { return static_cast<int>(1000 - value / 2); }
    int GetColumnWidth() const override { return 8; }
    double GetMinimum() const override { return 500; }
    double GetMaximum() const override { return 1500; }
    bool IsLogarithmic() const override { return false; }
    int IndexOfSeries(const chart::ChartSeries*) const override { return 0; }
    void GetPens(chart::SeriesPen&, chart::SeriesBrush&, int, bool) const override {}
    int GetEndColumn() const override { return 8192; }
    int GetScaleWidth() const override { return 56; }
    int GetBaseColumn() const override { return -1; }
};

// A database of its own with one instrument traded on every one of 8192 weekdays.
class FullWindow : public benchmark::Fixture {
public:
    // The benchmark library calls this before each run of a benchmark, so ready_ lets only the
    // first call build the database.
    void SetUp(const benchmark::State&) override {
        if (ready_) return;
        char name[] = "/tmp/chart-series-bench.XXXXXX";
        int fd = ::mkstemp(name);
        std::vector<unsigned char> zeros(DataFile::PriceOffset, 0);
        // The file starts with its tables alone and ends where the price blocks begin. The index
        // table is filled with 0xFF bytes, the rest with zeros.
        std::fill(zeros.begin() + DataFile::IndexOffset, zeros.begin() + DataFile::NamesOffset, 0xFF);
        if (fd < 0 || ::write(fd, zeros.data(), zeros.size()) != static_cast<ssize_t>(zeros.size())) std::abort();
        ::close(fd);
        path_ = name;
        // atexit takes a plain function, so the handler can capture nothing and path_ has to be
        // static. It is registered after path_ was constructed, so it runs before path_ is
        // destroyed.
        std::atexit([] { ::unlink(path_.c_str()); });
        file_ = std::make_unique<DataFile>(path_);
        Stock::datafile = *file_;
        Stock::reload();
        int days = 0;
        // Counts the days stored, not the dates passed: 8192 weekdays span about 11,469 dates,
        // from 1980 into 2011.
        for (Date d(1980, 1, 1); days < Stock::Days; d = d + 1) {
            // Days 0 and 6, the weekend, both leave 0; 1 to 5 do not.
            if (d.day_of_week() % 6 == 0) continue;
            StockModify::new_date(d, nullptr, nullptr);
            ++days;
        }
        StockModify s;
        StockNameRec n{};
        n.code = StockCode("1301");
        StockIndexRec r{};
        // The name goes in first because the index record refers to it by position.
        r.namepos = static_cast<std::uint16_t>(StockModify::insert_name(n));
        r.pexp = r.vexp = 10;
        // Needs the calendar filled above, so that the instrument's term starts on its first day.
        r.first = Stock::earliest_date();
        r.market = 't';
        s.insert(r);
        for (int p = 0; p < Stock::Days; ++p) {
            RealP4VE day;
            // A sine wave with a cycle of about 251 days (2π × 40). Closes run from 700 to 1300,
            // so with the 20 added or taken off below, highs and lows stay within 680 to 1320,
            // inside the pane's 500 to 1500.
            day.close = static_cast<float>(1000 + std::lround(300 * std::sin(p / 40.0)));
            day.open = day.close - 5;
            day.high = day.close + 20;
            day.low = day.close - 20;
            day.volume = static_cast<float>(1000 + p % 97);
            P4VE out;
            s.prepare_modifier(out, day);
            s.modify_price(p, out);
        }
        ready_ = true;
    }

protected:
    static chart::SeriesDefinition Definition(int id) {
        chart::SeriesDefinition d;
        d.Reset();
        d.id = id;
        d.instrument.code = StockCode("1301");
        d.p1 = chart::IndicatorCatalog[id].defaults[0];
        d.p2 = chart::IndicatorCatalog[id].defaults[1];
        d.p3 = chart::IndicatorCatalog[id].defaults[2];
        return d;
    }
    // Static because each BENCHMARK_F has a fixture object of its own, while the database is
    // shared by the whole process.
    static inline bool ready_ = false;
    static inline std::string path_;
    static inline std::unique_ptr<DataFile> file_;
};

BENCHMARK_F(FullWindow, BuildSearchListedRows)(benchmark::State& state) {
    Preferences preferences;
    chart::PriceSources sources(preferences);
    for (auto _ : state) {
        // A new set for each iteration, so no sequence from the previous round is reused; sources
        // lives outside the loop and carries over whatever it keeps.
        SequenceSet set;
        chart::SeriesContext context{&set, &sources, &preferences, nullptr};
        std::vector<std::unique_ptr<chart::ChartSeries>> series;
        for (int id = 0; id < chart::IndicatorCount; ++id)
            if (chart::IsSearchListed(id)) series.push_back(chart::CreateSeries(Definition(id), 0, context));
        // Listed ids were pushed in rising order, so the vector's index has to equal the position
        // SearchListPosition gives.
        if (!series[chart::SearchListPosition(chart::indicator::MovingAverage)]->IsBuilt())
            state.SkipWithError("no moving average");
    }
}

BENCHMARK_F(FullWindow, DrawThousandColumnsWithHistogram)(benchmark::State& state) {
    Preferences preferences;
    chart::PriceSources sources(preferences);
    SequenceSet set;
    chart::SeriesContext context{&set, &sources, &preferences, nullptr};
    // Built once outside the loop, so that only drawing is timed.
    std::unique_ptr<chart::ChartSeries> series = chart::CreateSeries(Definition(0), 0, context);
    Pane pane;
    series->pane = &pane;
    platform::ui::RecordingCanvas canvas;
    for (auto _ : state) {
        // Without this the recorded calls would pile up from one iteration to the next.
        canvas.calls.clear();
        const int first = Stock::Days - 1000;
        series->BeginDraw(canvas, first, 0);
        // Columns 7192 to 8191, at x from 0 to 7992; EndDraw gets that same last column and x.
        for (int column = first; column < Stock::Days; ++column)
            series->Draw(canvas, column, (column - first) * 8);
        series->EndDraw(canvas, Stock::Days - 1, 999 * 8);
    }
}

} // namespace
BENCHMARK_MAIN();
