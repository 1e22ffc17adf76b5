#include "frame/chart_frame_commands.h"

namespace chart {

namespace {

struct WidthCommand {
    int id, width;
};
constexpr WidthCommand widths[] = {
    {IdWidthLargest, 16}, {IdWidthLarge, 12}, {IdWidthMedium, 8}, {IdWidthSmall, 4}, {IdWidthSmallest, 2},
};
constexpr WidthCommand steps[] = {{IdStepDaily, 0}, {IdStepWeekly, 1}, {IdStepMonthly, 2}, {IdStepYearly, 6}};

// Every series of the chart, top pane first; the list is taken before any is replaced.
std::vector<ChartSeries*> AllSeries(ChartView* view) {
    std::vector<ChartSeries*> all;
    for (ChartPane* pane = view ? view->GetFirstPane() : nullptr; pane; pane = pane->GetNext())
        for (ChartSeries* series = pane->GetFirstSeries(); series; series = series->next)
            all.push_back(series);
    return all;
}

} // namespace

int ChartFrameCommands::WidthOf(int id) {
    for (const auto& w : widths)
        if (w.id == id) return w.width;
    return 0;
}

int ChartFrameCommands::StepOf(int id) {
    for (const auto& s : steps)
        if (s.id == id) return s.width;
    return -1;
}

bool ChartFrameCommands::Matches(const SeriesInstrument& series, const SeriesInstrument& old) {
    if (series.code != old.code || series.market != old.market || series.kind != old.kind) return false;
    // Futures and options of one code differ by their delivery month.
    const bool dated = series.kind == 1 || series.kind == 4 || series.kind == 5;
    if (dated && series.delivery != old.delivery) return false;
    return series.strike == old.strike;
}

bool ChartFrameCommands::GetStock(SeriesInstrument& stock) {
    ChartView* view = host_.GetChartView();
    ChartSeries* first = view && view->GetFirstPane() ? view->GetFirstPane()->GetFirstSeries() : nullptr;
    const SeriesDefinition* definition = first ? first->Definition() : nullptr;
    if (!definition) return false;
    stock = definition->instrument;
    return true;
}

void ChartFrameCommands::ReplaceStock(const SeriesInstrument& old, const SeriesInstrument& replacement) {
    for (ChartSeries* series : AllSeries(host_.GetChartView())) {
        const SeriesDefinition* own = series->Definition();
        if (!own || !Matches(own->instrument, old)) continue;
        SeriesDefinition copy = *own;
        copy.leading = 0;
        copy.instrument.code = replacement.code;
        copy.instrument.market = replacement.market;
        copy.instrument.kind = replacement.kind;
        copy.instrument.delivery = replacement.delivery;
        copy.instrument.strike = replacement.strike;
        copy.title.clear();
        RebuildSeries(series, copy);
    }
    FinishRebuild(replacement.code, true);
}

void ChartFrameCommands::ChangeStep(int step) {
    host_.KeepLinesByDate();
    host_.SetStep(step);
    ledra::StockCode code;
    code.invalidate();
    for (ChartSeries* series : AllSeries(host_.GetChartView())) {
        const SeriesDefinition* own = series->Definition();
        if (!own) continue;
        SeriesDefinition copy = *own;
        if (!code) code = copy.instrument.code;
        copy.title.clear();
        RebuildSeries(series, copy);
    }
    host_.RestoreLinesByDate();
    FinishRebuild(code, false);
}

void ChartFrameCommands::RebuildSeries(ChartSeries* series, const SeriesDefinition& definition) {
    std::unique_ptr<ChartSeries> created = host_.CreateSeries(definition);
    ChartSeries* now = series;
    if (created) {
        now = created.get();
        const bool built = created->IsBuilt();
        static_cast<ChartPane*>(series->pane)->ReplaceSeries(series, created.release());
        if (built) return;
    }
    if (host_.GetConfirmFailedReplacement()) failures_.push_back(now->GetName() + FailedText);
}

void ChartFrameCommands::FinishRebuild(const ledra::StockCode& code, bool clearLines) {
    host_.UpdateAllViews(1);
    if (ChartView* view = host_.GetChartView()) view->UpdateStatusText();
    if (clearLines) host_.DeleteAllLines();
    std::string name;
    if (code && host_.GetReplaceName() && host_.GetStockName(code, name)) {
        ledra::StockCode titleCode = code;
        if (!host_.GetReplaceNameWithCode()) titleCode.invalidate();
        host_.SetChartTitle(titleCode, name.c_str());
    }
    std::vector<std::string> failures;
    failures.swap(failures_);
    for (const auto& text : failures)
        host_.ShowMessage(text, FailedCaption);
}

bool ChartFrameCommands::OnCommand(int id) {
    if (int width = WidthOf(id)) {
        if (ChartView* view = host_.GetChartView()) view->SetColumnWidth(width);
        return true;
    }
    if (int step = StepOf(id); step >= 0) {
        ChangeStep(step);
        return true;
    }
    return false;
}

CommandState ChartFrameCommands::GetCommandState(int id) {
    ChartView* view = host_.GetChartView();
    if (int width = WidthOf(id)) return {true, view && view->GetColumnWidth() == width};
    return {true, false};
}

} // namespace chart
