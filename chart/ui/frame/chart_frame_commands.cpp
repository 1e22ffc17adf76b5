/*
 * Turns command ids into changes to a whole chart, made through a ChartFrameHost: column width,
 * time step and the stock its series show. Static tables tie each id to a value and a menu text,
 * so menus, dispatch and state queries agree. A stock or step change takes a list of the series,
 * edits a copy of each definition and has the host create a series from it, which then takes the
 * old one's place in its pane. Failures gather in failures_ during that pass, and FinishRebuild
 * shows them last.
 */
#include "frame/chart_frame_commands.h"

namespace chart {

namespace {

struct FrameCommand {
    int id, value;
    const char* text;
};
// Values must stay nonzero, because WidthOf returns 0 for an unknown id and OnCommand reads 0 as
// "not a width command".
constexpr FrameCommand widths[] = {
    {IdWidthLargest, 16, "最大(&R)\tCtrl+5"}, {IdWidthLarge, 12, "大(&L)\tCtrl+4"},
    {IdWidthMedium, 8, "中(&M)\tCtrl+3"},     {IdWidthSmall, 4, "小(&S)\tCtrl+2"},
    {IdWidthSmallest, 2, "最小(&A)\tCtrl+1"},
};
// Values must not be negative: StepOf returns -1 for an unknown id, and callers test for >= 0, so
// a step of 0 would still count as found.
constexpr FrameCommand steps[] = {
    {IdStepDaily, DailyStep, "日足へ(&D)\tCtrl+6"},
    {IdStepWeekly, WeeklyStep, "週足へ(&W)\tCtrl+7"},
    {IdStepMonthly, MonthlyStep, "月足へ(&M)\tCtrl+8"},
    {IdStepYearly, YearlyStep, "年足へ(&A)\tCtrl+9"},
};
// Only MenuText reads this table, so the zeros have no effect. OnCommand returns false for these
// ids, and ChartFrm::RunCommand handles them.
constexpr FrameCommand others[] = {
    {IdReplaceStock, 0, "銘柄置換(&E)...\tCtrl+H"},
    {IdNextStock, 0, "次の銘柄(&X)\tShift+Down"},
    {IdPreviousStock, 0, "前の銘柄(&R)\tShift+Up"},
};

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
        if (w.id == id) return w.value;
    return 0;
}

int ChartFrameCommands::StepOf(int id) {
    for (const auto& s : steps)
        if (s.id == id) return s.value;
    return -1;
}

const char* ChartFrameCommands::MenuText(int id) {
    for (const auto& c : widths)
        if (c.id == id) return c.text;
    for (const auto& c : steps)
        if (c.id == id) return c.text;
    for (const auto& c : others)
        if (c.id == id) return c.text;
    return "";
}

std::vector<int> ChartFrameCommands::WidthCommands() {
    std::vector<int> ids;
    for (const auto& c : widths)
        ids.push_back(c.id);
    return ids;
}

std::vector<int> ChartFrameCommands::StepCommands() {
    std::vector<int> ids;
    for (const auto& c : steps)
        ids.push_back(c.id);
    return ids;
}

bool ChartFrameCommands::Matches(const SeriesInstrument& series, const SeriesInstrument& old) {
    if (series.code != old.code || series.market != old.market || series.kind != old.kind) return false;
    // Futures and options of one code differ by their delivery month.
    const bool dated = series.kind == KindFutures || series.kind == KindCall || series.kind == KindPut;
    // Two futures alike in all but delivery do not match, while for a kind outside these three the
    // delivery is ignored.
    if (dated && series.delivery != old.delivery) return false;
    return series.strike == old.strike;
}

bool ChartFrameCommands::GetStock(SeriesInstrument& stock) {
    ChartView* view = host_.GetChartView();
    // Only the first pane is looked at. If it has no series, the result is false and `stock` keeps
    // what it held.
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
        // Unlike ChangeStep, which keeps this field, a new stock starts from zero.
        copy.leading = 0;
        // These five fields are the ones Matches compares; the rest of the definition, apart from
        // leading and title, carries over.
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
    // The order matters: lines must become dates while the old columns still exist, and go back
    // only after the last series is rebuilt.
    host_.KeepLinesByDate();
    host_.SetStep(step);
    ledra::StockCode code;
    code.invalidate();
    for (ChartSeries* series : AllSeries(host_.GetChartView())) {
        const SeriesDefinition* own = series->Definition();
        if (!own) continue;
        SeriesDefinition copy = *own;
        // Takes the first valid code in pane order for the chart title. If the first series has no
        // valid code and the next two have A and B, the title uses A.
        if (!code) code = copy.instrument.code;
        copy.title.clear();
        RebuildSeries(series, copy);
    }
    host_.RestoreLinesByDate();
    FinishRebuild(code, false);
}

// There are three outcomes. A built series replaces the old one silently, an unbuilt one replaces
// it and is reported, and when none is created the old series stays and is reported by its own
// name.
void ChartFrameCommands::RebuildSeries(ChartSeries* series, const SeriesDefinition& definition) {
    std::unique_ptr<ChartSeries> created = host_.CreateSeries(definition);
    ChartSeries* now = series;
    if (created) {
        now = created.get();
        // Must be read before the move below, which leaves `created` null.
        const bool built = created->IsBuilt();
        static_cast<ChartPane*>(series->pane)->ReplaceSeries(series, std::move(created));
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
    // Emptying the member before the first box opens keeps a command run meanwhile from changing
    // the list this loop walks.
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
    // Every id is reported as enabled, so callers should ask only about frame commands.
    if (int width = WidthOf(id)) return {true, view && view->GetColumnWidth() == width};
    return {true, false};
}

} // namespace chart
