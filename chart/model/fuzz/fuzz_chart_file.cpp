// libFuzzer entry: any bytes as a chart file. Loading must end with a header cause or with pending
// lists that keep their invariant; what loaded must write and read back to the same panes, series
// definitions and lines. The factory is a stand-in: ids beyond the catalogue are unknown.
#include "model/chart_file.h"
#include "model/indicator_catalog.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class StandInSeries : public chart::ChartSeries {
public:
    explicit StandInSeries(const chart::SeriesDefinition& definition) : definition_(definition) {}
    void Draw(platform::ui::Canvas&, int, int) override {}
    bool GetRange(double&, double&, int, int) override { return false; }
    chart::SeriesDefinition* Definition() override { return &definition_; }

private:
    chart::SeriesDefinition definition_;
};

// Forty columns, column 0 having date value 1000 and column 39 having 1039.
struct StandInDates : chart::ColumnDates {
    int NumDates() const override { return 40; }
    ledra::Date DateOf(int column) const override {
        return ledra::Date::from_value(static_cast<std::uint16_t>(1000 + column));
    }
    int ColumnOnOrAfter(ledra::Date date) const override {
        // No column lies on or after a date of 1040 or later. An earlier date than 1000 gives
        // column 0, and 1005 gives column 5.
        if (!date || date.value() >= 1040) return -1;
        return date.value() < 1000 ? 0 : date.value() - 1000;
    }
};

struct Environment : chart::ChartFileEnvironment {
    StandInDates dates;
    std::unique_ptr<chart::ChartSeries> CreateSeries(const chart::SeriesDefinition& definition) override {
        // Null is the answer for an unknown id, which makes the reader skip the record.
        if (definition.id >= chart::IndicatorCount) return nullptr;
        auto series = std::make_unique<StandInSeries>(definition);
        // The writer stores the series' current flag, not the definition's. Without this line a
        // hidden series would be written as visible and the comparison of the flags would fail.
        series->SetVisible(definition.visible);
        return series;
    }
    const chart::ColumnDates& Dates() const override { return dates; }
    void ReportUnknownSeries(const chart::SeriesDefinition&) override {}
    void TurnOnBarchart() override {}
};

// Returns true with at least one pane filled, or false with pending empty. After false, step may
// already have been set, because the header is read before the panes.
bool Load(const std::string& bytes, int pendingKind, chart::PendingPanes& pending, int& step) {
    Environment environment;
    chart::Archive ar(bytes);
    try {
        const chart::ChartFileHeader header = chart::ReadChartFileHeader(ar, pendingKind);
        step = header.step;
        // A file without a single filled pane takes the same way out as a truncated one.
        if (chart::ReadPanes(ar, header.version, pending, environment) == 0)
            throw chart::ArchiveException(chart::ArchiveException::endOfFile);
        return true;
    } catch (const chart::ArchiveException&) {
        // The reader may leave what it had read before the exception, so the clearing falls to
        // this function.
        pending.clear();
        return false;
    }
}

// Aborting is what makes the fuzzer record the input as a failure.
void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // With -1 the step comes from the file itself; with 0 it is given from outside and the stored
    // kind does not decide it.
    for (int pendingKind : {-1, 0}) {
        chart::PendingPanes pending;
        int step = 0;
        if (!Load(bytes, pendingKind, pending, step)) {
            Check(pending.empty());
            continue;
        }
        Check(step == chart::DailyStep || step == chart::WeeklyStep || step == chart::MonthlyStep ||
              step == chart::YearlyStep);
        const StandInDates dates;
        chart::Archive out;
        chart::WriteChartFile(out, step, pending, dates);
        chart::PendingPanes back;
        int stepBack = -1;
        // Read with -1 in both rounds, so the step must come back from the written header even
        // where the first load was given it.
        Check(Load(out.bytes(), -1, back, stepBack));
        Check(stepBack == step && back.PaneCount() == pending.PaneCount());
        for (int pane = 0; pane < pending.PaneCount(); ++pane) {
            Check(pending.SeriesCount(pane) >= 1 && back.SeriesCount(pane) == pending.SeriesCount(pane));
            const chart::PaneRecord a = pending.Record(pane), b = back.Record(pane);
            Check(a.name == b.name && a.lines.size() == b.lines.size());
            for (std::size_t i = 0; i < a.lines.size(); ++i) {
                // Written so that a NaN position fails too, since a comparison with NaN is false.
                Check(std::fabs(a.lines[i].position1) <= chart::PaneRecord::PositionLimit);
                Check(a.lines[i].value1 == b.lines[i].value1 && a.lines[i].value2 == b.lines[i].value2);
            }
            for (int i = 0; i < pending.SeriesCount(pane); ++i) {
                const chart::SeriesDefinition& x = *pending.Series(pane, i).Definition();
                const chart::SeriesDefinition& y = *back.Series(pane, i).Definition();
                Check(x.id == y.id && x.title == y.title && x.progId == y.progId && x.visible == y.visible);
            }
        }
    }
    return 0;
}
