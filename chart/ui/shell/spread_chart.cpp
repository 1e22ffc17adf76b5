#include "shell/spread_chart.h"

#include "selection/name_selection_page_window.h"

#include "model/indicator_catalog.h"
#include "search/ledger_chart.h"
#include <platform/message_box.h>
#include <platform/ui/wx_text.h>

namespace chart {

namespace {

SeriesInstrument InstrumentOf(const selection::NameSelectionPage& page) {
    SeriesInstrument instrument;
    CopyInstrument(page, instrument);
    return instrument;
}

} // namespace

bool SameSpreadLeg(const selection::NameSelectionPage& first, const selection::NameSelectionPage& second) {
    return std::string(first.code.c_str()) == second.code.c_str() && first.kind == second.kind &&
           first.delivery == second.delivery && first.strike == second.strike;
}

void FillSpreadDefinition(const selection::NameSelectionPage& first, const selection::NameSelectionPage& second) {
    SeriesDefinition& record = SharedBuilderDefinition;
    record.Reset();
    record.instrument = InstrumentOf(first);
    record.second = InstrumentOf(second);
    record.p1 = first.parameters[0];
    record.p2 = second.parameters[0];
}

int BuildSpreadChart(ChartDoc* document) {
    const SeriesDefinition record = SharedBuilderDefinition;
    SeriesDefinition first = record;
    first.id = indicator::Close;
    first.p1 = 0;
    first.p2 = record.p1;
    first.second.clear();
    SeriesDefinition second = first;
    second.instrument = record.second;
    second.p2 = record.p2;
    auto a = document->CreateSeries(first);
    if (!a) return -1;
    auto b = document->CreateSeries(second);
    if (!b) return -1;
    document->AppendSeries(std::move(a));
    document->AppendSeries(std::move(b));
    document->ClosePane();

    SeriesDefinition spread = record;
    spread.id = indicator::SpreadBars;
    auto c = document->CreateSeries(spread);
    if (!c) return -1;
    document->AppendSeries(std::move(c));
    document->ClosePane();

    std::string title = InstrumentName(record.instrument.code);
    if (std::string(record.instrument.code.c_str()) != record.second.code.c_str())
        title += " - " + InstrumentName(record.second.code);
    document->SetChartTitle(ledra::StockCode(""), (title + " サヤチャート").c_str());
    document->SetModifiedFlag(true);
    return 0;
}

bool AskSpreadLegs(wxWindow* parent, const platform::Profile& profile,
                   const std::function<int(platform::ui::PropertySheet&)>& run) {
    const int step = profile.get_int("Preferences", "ChartStep", 0);
    selection::NameSelectionPageForSpread first(profile, step), second(profile, step);
    for (auto* page : {&first, &second})
        page->parameters[0] = 1.0;
    auto* sheet = new platform::ui::PropertySheet(parent, platform::ui::to_wx("2銘柄選択"));
    sheet->AddPage(new selection::NameSelectionPageWindow(first, "銘柄1"));
    sheet->AddPage(new selection::NameSelectionPageWindow(second, "銘柄2"));
    bool chosen = false;
    while (run(*sheet) == wxID_OK) {
        const char* refusal = nullptr;
        // Equal legs first: two equal unknown legs are told as equal.
        if (SameSpreadLeg(first, second))
            refusal = "2つの銘柄が同じです。";
        else if (!first.IsStockAvailable() || !second.IsStockAvailable())
            refusal = "指定した銘柄を読み込めません。";
        if (!refusal) {
            FillSpreadDefinition(first, second);
            chosen = true;
            break;
        }
        platform::message_box(refusal, {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
        sheet->SetActivePage(0);
    }
    delete sheet;
    return chosen;
}

} // namespace chart
