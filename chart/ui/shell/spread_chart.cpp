/*
 * Asks for two instruments and builds a chart comparing them. AskSpreadLegs runs a two-page sheet
 * until the legs are acceptable or the user cancels, and packs them into one SeriesDefinition.
 * BuildSpreadChart unpacks that definition into two closing-price series in one pane and the
 * spread bars in the next. The definition's p1 and p2 carry each leg's first parameter between the
 * two steps.
 */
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

// Legs sharing a code still differ when kind, delivery or strike does, so two deliveries of one
// contract make a valid spread.
bool SameSpreadLeg(const selection::NameSelectionPage& first, const selection::NameSelectionPage& second) {
    return std::string(first.code.c_str()) == second.code.c_str() && first.kind == second.kind &&
           first.delivery == second.delivery && first.strike == second.strike;
}

SeriesDefinition SpreadLegsDefinition(const selection::NameSelectionPage& first,
                                      const selection::NameSelectionPage& second) {
    SeriesDefinition legs;
    legs.Reset();
    legs.instrument = InstrumentOf(first);
    legs.second = InstrumentOf(second);
    legs.p1 = first.parameters[0];
    legs.p2 = second.parameters[0];
    return legs;
}

// Returns 0 on success and -1 when a series cannot be created. Both closes are created before
// either is appended, so a failure there adds nothing to the document.
int BuildSpreadChart(ChartDoc& document, const SeriesDefinition& legs) {
    SeriesDefinition first = legs;
    first.id = indicator::Close;
    first.p1 = 0;
    // A close series takes its leg's parameter in p2: legs with p1 = 1 and p2 = 2 give closes
    // whose p2 is 1 and 2.
    first.p2 = legs.p1;
    first.second.clear();
    SeriesDefinition second = first;
    second.instrument = legs.second;
    second.p2 = legs.p2;
    auto firstClose = document.CreateSeries(first);
    if (!firstClose) return -1;
    auto secondClose = document.CreateSeries(second);
    if (!secondClose) return -1;
    document.AppendSeries(std::move(firstClose));
    document.AppendSeries(std::move(secondClose));
    document.ClosePane();

    // The spread keeps both instruments and both parameters in one series.
    SeriesDefinition spread = legs;
    spread.id = indicator::SpreadBars;
    auto spreadBars = document.CreateSeries(spread);
    if (!spreadBars) return -1;
    document.AppendSeries(std::move(spreadBars));
    document.ClosePane();

    std::string title = InstrumentName(legs.instrument.code);
    // Legs that share a code show its name once.
    if (std::string(legs.instrument.code.c_str()) != legs.second.code.c_str())
        title += " - " + InstrumentName(legs.second.code);
    document.SetChartTitle(ledra::StockCode(""), (title + " サヤチャート").c_str());
    document.SetModifiedFlag(true);
    return 0;
}

// Returns true with legs filled, or false with legs untouched when the user cancels.
bool AskSpreadLegs(wxWindow* parent, const platform::Profile& profile,
                   const std::function<int(platform::ui::PropertySheet&)>& run, SeriesDefinition& legs) {
    const int step = profile.get_int("Preferences", "ChartStep", 0);
    selection::NameSelectionPageForSpread first(profile, step), second(profile, step);
    // Both legs start with a parameter of 1, which the definition receives as p1 and p2.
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
            legs = SpreadLegsDefinition(first, second);
            chosen = true;
            break;
        }
        platform::message_box(refusal, {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
        // The same sheet runs again from its first page, keeping the user's entries for
        // correction.
        sheet->SetActivePage(0);
    }
    delete sheet;
    return chosen;
}

} // namespace chart
